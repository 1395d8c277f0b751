#pragma once
// Operate: arithmetic on the numbers of chosen address letters, for example
// adding 0.5 to every Z or multiplying every X and Y by 2, each result written
// with a number picture and marked in the highlight look.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress.h"
#include "app/vb_error.h"
#include "transforms/number_picture.h"
#include "transforms/rtf_pass.h"

namespace qv {

// The arithmetic of one run.
struct OperateSpec {
  char op = '*';              // '+', '-', '*' or '/'
  double value = 1;           // the operand
  NumberPicture picture{"##0.0###"};
};

// The value of a text read from its start as far as it forms a number: a sign,
// digits, a point and digits ("+1.5" is 1.5, "1/2" is 1, "-" and "" are 0).
// Throws VbError 6 when the number is too large for a double.
double LeadingNumberValue(std::string_view text);

// The number after the address character at position p (from 1) of the line:
// the longest run of "+", "-", ".", "/" and digits, read as far as it forms a
// number ("+1.5" is 1.5, "1/2" is 1, "-" is 0). The run is replaced by the
// result written with the picture. newLen is the length of the new address
// word (address and number), 0 when no number follows the address; delta is
// the change of the line's length. An overflow or a division by zero throws
// VbError (6 or 11) and leaves the line, newLen and delta unchanged.
void OperateValue(std::string& line, int32_t p, const OperateSpec& spec, int32_t& newLen, int32_t& delta);

// Every operation of one line: for each address character in turn, its
// occurrences from the line's start (letter case counts) until one is not
// followed by a number or, with excludeComments, lies inside the comment. The
// spans of the changed words, sorted, go to hits. The comment is located in
// the line as read and moves with the changes in front of it. An error of
// OperateValue ends the work on that address in this line and is kept in
// lastError. Returns the number of operations.
int OperateLine(std::string& line, const std::string& addresses, const OperateSpec& spec, bool excludeComments,
                const CommentChars& comments, std::vector<HitSpan>& hits, std::optional<VbError>& lastError);

struct OperateRequest {
  std::string addresses;   // the address characters in the order typed; a repeat is ignored
  OperateSpec spec;
  bool excludeComments = false;
  int32_t firstLine = 1;   // the range, from 1, both ends included
  int32_t lastLine = INT32_MAX;
  int64_t lineCount = 0;   // the editor's line count, for the progress rule
};

// The pass: as ReplaceAndFormatFile, with the operations in place of the
// replacements. Errors of single values do not stop it; the last one comes
// back in the outcome's error with status Done.
PassOutcome OperateFile(const QString& in, const QString& out, const OperateRequest& request,
                        const RtfPassPieces& pieces, Progress& progress);

}  // namespace qv
