#include "formats/record.h"
#include "platform/files.h"
#include "platform/crt.h"
