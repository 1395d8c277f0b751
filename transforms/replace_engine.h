#pragma once
// The engine behind Replace All and Highlight All: every occurrence of a find
// text within a range of lines is replaced (or kept, for Highlight All) and
// marked in the highlight look, and the whole document is written out as RTF.
//
// Lines are the bytes of the working files (Latin-1 characters). Positions
// handed to and returned by MatchWord count from 1, 0 meaning "none"; they are
// 32-bit, so a long line cannot wrap them.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress.h"
#include "app/vb_error.h"
#include "transforms/rtf_pass.h"

namespace qv {

// Option flags of search and replace (the "search" setting); they add up.
enum SearchFlag : int16_t { ExcludeCommentsFlag = 1, WholeWordFlag = 2, MatchCaseFlag = 4 };

// The position from start on (from 1) at which the find text is accepted in the
// line, or 0. Without match case letters compare regardless of case. Only the
// first occurrence from start is tested: when it is not a whole word (a space
// or the line's edge on both sides) or lies inside the comment, the answer is 0
// even if a later occurrence would pass. A hit lies inside the comment when
// 0 < commentOpen < hit < commentClose; a missing opener or closer (0) means
// no comment. An empty find text is never found.
int MatchWord(int start, std::string_view line, std::string_view find, int flags, int commentOpen,
              int commentClose);

// One line through the engine: the occurrences accepted by MatchWord from the
// line's start, each replaced and the search going on after the replacement.
// changed receives the new line, hits the [start, end) spans of the
// replacements in it (0-based). comments is the delimiter pair; a pair of two
// equal characters, or none, finds no comment. The comment is located in the
// line as read and followed through the replacements, so a replacement that
// changes the length never lets a later hit slip into the comment.
// With keepText (Highlight All) each hit keeps the text it has in the line,
// so a search that ignores case never rewrites the document's letters.
// Returns the number of replacements.
int ReplaceInLine(std::string_view line, std::string_view find, std::string_view replacement, int flags,
                  const CommentChars& comments, std::string& changed, std::vector<HitSpan>& hits,
                  bool keepText = false);

// What ReplaceAndFormatFile needs beyond the files.
struct ReplaceRequest {
  std::string find;         // the texts as the files hold them (Latin-1)
  std::string replacement;  // ignored by Highlight All
  bool highlightOnly = false;  // Highlight All: mark the hits, change no text
  int32_t firstLine = 1;    // the range, from 1, both ends included
  int32_t lastLine = INT32_MAX;
  int flags = 0;            // SearchFlag values
  int64_t lineCount = 0;    // the editor's line count, for the progress rule
};

// The pass: reads the plain text of in line by line and writes the complete
// RTF document to out (see RtfPassPieces). Lines outside the range are written
// escaped and unchanged. Refuses a file whose lines end in LF alone
// (PassOutcome::BadLineEnds) without writing anything. A cancel ends it after
// the current line with the output left incomplete.
PassOutcome ReplaceAndFormatFile(const QString& in, const QString& out, const ReplaceRequest& request,
                                 const RtfPassPieces& pieces, Progress& progress);

}  // namespace qv
