#include "formats/record.h"
#include "platform/files/files.h"
#include "platform/screen/crt.h"
