#pragma once
// Add Spaces and Remove Spaces: the words of each line are separated by one
// space (a space before every address letter that follows a number) or
// joined (every space dropped). Comments are left alone: a line is changed
// only up to and including the first character of its first comment string.

#include <QString>
#include <string>
#include <string_view>

#include "app/progress.h"

namespace qv {

// One line each, without its line end. An empty comment string means the
// lines carry no comment, so the whole line is treated.
std::string ExpandLine(std::string_view line, std::string_view comment);
std::string CondenseLine(std::string_view line, std::string_view comment);

// The passes from file to file, one line at a time; every line written ends
// in CR LF, the last one too. Throw VbError when a file cannot be opened,
// read or written; false when progress asked them to stop.
bool ExpandFile(const QString& inputPath, const QString& outputPath, const QString& comment, Progress& progress);
bool CondenseFile(const QString& inputPath, const QString& outputPath, const QString& comment, Progress& progress);

}  // namespace qv
