#pragma once
// The readable form of schemes from which the shipped data file is built
// (data/schemes/schemes.txt). One scheme per block:
//
//   scheme Light
//     background #FFFFFF            or "window": the desktop's window color
//     indent 0                      steps of 200 twips
//     font "DejaVu Sans Mono" fmodern 10
//     comment-character (
//     block-skip-character /
//     other   #000000               every category of set 0 by its key:
//     g01     #0033CC bold          x y z g00 g01 g02 g03 g41 g42 g91
//     ...                           comment background other block-skip
//     custom  T#  #A03000 bold      up to 14 custom codes of the view by codes
//
// A category line is KEY COLOR, then any of bold, italic, underline, strike,
// then optionally font "FACE" FAMILY and size N. Colors are #RRGGBB. Every
// category but "background" must be given (a forgotten one would silently be
// black); "background" and the unused custom slots take the look of "other".
// A line whose first character other than blanks is "#" is a comment.
//
// Each scheme's prologue and format codes are computed with buildRtfHeader,
// exactly as the scheme editor's Save does.

#include <QByteArray>
#include <QString>
#include <vector>

#include "coloring/scheme_record.h"

namespace qv {

struct SchemeSourceError {
  int line = 0;  // from 1; 0 for the file as a whole
  QString message;
};

// Throws SchemeSourceError on the first fault.
std::vector<SchemeRecord> parseSchemeSource(const QByteArray& utf8);

}  // namespace qv
