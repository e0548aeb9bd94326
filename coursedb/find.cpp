// Find by course name: a binary search that assumes the file is in name
// order, then, when that finds nothing, a scan from the last record to the
// first.
#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "formats/course_name_key.h"
#include "platform/screen/crt.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

bool findRecordByName(const std::string& key) {
  const std::string k = upperCaseLetters(key);
  const CourseNameKey match(k);
  int n = recordCount();
  int lo = 0, hi = n, mid = lo + (hi - lo) / 2;
  bool found = false, last = false;
  if (n > 0) {
    do {
      seekRecord(mid);
      readRecord();
      const std::string name = upperCaseLetters(std::string(currentKey()));
      if (lo == mid || hi == mid) last = true;
      if (match.matches(name)) {
        found = true;
      } else {
        if (k <= name) hi = mid;
        else lo = mid;
        mid = lo + (hi - lo) / 2;
      }
    } while (!last && !found);
  }
  if (found) return true;

  const ColorScheme& c = screenColors();
  openWindow(10, 15, 70, 18, c.messageFrame, c.messageBackground);
  crt::write(" Binary search failed. Attempting sequential search...");
  crt::present();  // the scan may take long: the notice stands on the screen meanwhile
  n = recordCount();
  // The records straight from the file: the scan reads every one of them.
  DatabaseModuleState& s = databaseState();
  for (int i = n; i >= 1 && !found; --i) {
    s.file->seek(i - 1);
    s.file->read(s.currentRecord);
    if (match.matches(currentKey())) found = true;
  }
  closeWindow();
  return found;
}
