// Turns a plain-text help or tips source into the program's line-record
// file: one line of text becomes one 66-byte record, a length byte (0..65)
// followed by the text and zero bytes up to 65.
//
//   helpfile SOURCE OUTPUT [LINE=TEXT ...]
//
// Each LINE=TEXT says that line LINE of the source must begin with TEXT, so a
// section that the program opens at a fixed line cannot move by accident.
// The source is ASCII; lines end with LF or CR LF. A line longer than 65
// characters, a control character or a byte above 126 stops the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr size_t kTextLength = 65;

int fail(const std::string& source, size_t line, const std::string& why) {
  std::cerr << source << ":" << line << ": " << why << "\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: helpfile SOURCE OUTPUT [LINE=TEXT ...]\n";
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }

  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& text = lines[n];
    if (text.size() > kTextLength)
      return fail(source, n + 1, "longer than 65 characters (" + std::to_string(text.size()) + ")");
    for (unsigned char c : text)
      if (c < 32 || c > 126) return fail(source, n + 1, "character " + std::to_string(c) + " is not plain ASCII text");
  }
  for (int i = 3; i < argc; ++i) {
    const std::string mark = argv[i];
    const size_t eq = mark.find('=');
    const long at = eq == std::string::npos ? 0 : std::strtol(mark.substr(0, eq).c_str(), nullptr, 10);
    if (at < 1) {
      std::cerr << "bad mark \"" << mark << "\": expected LINE=TEXT\n";
      return 2;
    }
    const std::string begins = mark.substr(eq + 1);
    if (static_cast<size_t>(at) > lines.size() || lines[at - 1].compare(0, begins.size(), begins) != 0)
      return fail(source, static_cast<size_t>(at), "expected to begin with \"" + begins + "\"");
  }

  std::string bytes;
  for (const std::string& text : lines) {
    std::string record(kTextLength + 1, '\0');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    bytes += record;
  }
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::cerr << temporary << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << output << ": cannot write\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
