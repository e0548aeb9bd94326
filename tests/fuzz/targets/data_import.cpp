// Any bytes as the CSV or JSON that parvella-data imports (the first byte
// picks the layout and the form): read and checked against the layout's
// table, it must end as records or as errors, and the records it takes
// must export and come back as the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datatool/csv_table.h"
#include "datatool/input_table.h"
#include "datatool/records_in.h"
#include "datatool/table.h"
#include "formats/layout.h"

namespace {

const formats::Layout& layoutFor(uint8_t choice) {
  switch (choice % 3) {
    case 0: return formats::overviewLayout();
    case 1: return formats::directoryLayout();
    default: return formats::scoreLayout();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const formats::Layout& layout = layoutFor(data[0]);
  const bool json = data[0] & 0x80;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const datatool::InputTable table = json ? datatool::readJsonTable(text) : datatool::readCsvTable(text);
  const datatool::RecordsIn in = datatool::recordsFromTable(layout, table, "slot");
  if (!in.errors.empty()) return 0;
  if (in.bytes.size() != table.rows.size() * layout.size) std::abort();
  const std::vector<datatool::Column> columns = datatool::recordColumns(layout);
  std::string csv;
  datatool::appendCsvHeader(csv, columns);
  datatool::Row row;
  for (size_t at = 0; at < in.bytes.size(); at += layout.size) {
    datatool::recordRow(layout, {in.bytes.data() + at, layout.size}, row);
    datatool::appendCsvRow(csv, columns, row);
  }
  const datatool::RecordsIn again = datatool::recordsFromTable(layout, datatool::readCsvTable(csv));
  if (!again.errors.empty() || again.bytes != in.bytes) std::abort();
  return 0;
}
