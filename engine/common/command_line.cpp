// Command-line fields for the program starter: no shell ever sees the line.
#include "engine/common/command_line.h"

#include "util/text.h"

std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> fields;
  if (!line) return fields;
  std::string field;
  bool inField = false;  // a field has started, even an empty quoted one
  bool quoted = false;
  for (const char* p = line; *p; ++p) {
    const char c = *p;
    if (c == '"') {
      inField = true;
      // Trace "x""y": the first quote opens, the doubled one adds one quote and is skipped, and
      // the last closes, giving x"y. p[1] is at worst the terminating zero.
      if (quoted && p[1] == '"') {
        field += '"';
        ++p;
      } else {
        quoted = !quoted;
      }
    } else if (c == ' ' && !quoted) {
      if (inField) fields.push_back(field);
      field.clear();
      inField = false;
    } else {
      field += c;
      inField = true;
    }
  }
  if (inField) fields.push_back(field);
  return fields;
}

bool IsWebPageRequest(const std::vector<std::string>& fields) {
  // Exactly the program and one address.
  if (fields.size() != 2) return false;
  const std::string program = FoldName(fields[0]);
  return program == "explorer" || program == "explorer.exe";
}

bool IsWebAddress(const std::string& address) {
  size_t rest = 0;
  const std::string folded = FoldName(address);
  if (StartsWith(folded, "http://")) rest = 7;
  if (StartsWith(folded, "https://")) rest = 8;
  if (rest == 0 || rest >= address.size()) return false;
  if (address[rest] == '/') return false;  // no host
  // Bytes from 0x80 up pass, since they are read as unsigned.
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

backend::StartRequest StartRequestFor(const char* commandLine, int showMode) {
  backend::StartRequest request;
  // A null line becomes empty, which splits into no fields and is never a web page.
  request.commandLine = commandLine ? commandLine : "";
  request.showMode = showMode;
  request.fields = SplitCommandLine(request.commandLine.c_str());
  request.webPage = IsWebPageRequest(request.fields);
  return request;
}
