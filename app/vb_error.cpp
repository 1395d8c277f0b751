/*
 * Maps a runtime error number to fixed English text through one stateless switch, giving callers
 * the description to pair with the number in a VbError.
 */
#include "app/vb_error.h"

namespace qv {

// No number fails or yields an empty text: 53 gives "File not found", while 0, negatives and gaps
// such as 10 reach the default.
QString vbErrorDescription(int number) {
  switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    // StepRunner::step spells out this same text for std::bad_alloc, so the two wordings agree
    // only if changed together.
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 64: return QStringLiteral("Bad file name");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    // Also the result for 51, under which StepRunner stores other standard exceptions with their
    // own what() text; looking that number up here loses the detail.
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}

}  // namespace qv
