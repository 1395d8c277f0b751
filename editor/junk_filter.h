#pragma once
// The junk filter: cleans a part program of everything a control would choke
// on. Characters outside printable ASCII go, blank material before the first
// visible character goes, and every line end comes out as CR LF.

#include <QString>
#include <string>

#include "app/progress.h"

namespace qv {

// The filter pass from file to file, one character at a time. Throws VbError
// when a file cannot be opened, read or written; false when progress asked
// it to stop (the output is then incomplete).
bool FilterFile(const QString& inputPath, const QString& outputPath, Progress& progress);

// The same filter on bytes in memory, for callers that hold a small text.
std::string FilterText(const std::string& text);

}  // namespace qv
