#pragma once
// Options shared by the tool commands that write a marked RTF document
// (replace and operate): the scheme that gives the look and the line range.

#include <QString>
#include <cstdint>
#include <string>

#include "tools/quenvar_tool/tool_common.h"
#include "transforms/rtf_pass.h"

namespace qv::tool {

// The value options and flags every such command takes besides its own.
QStringList rtfPassValueOptions();  // --data, --scheme, --lines
QStringList rtfPassFlags();         // --progress
// The lines of --help that describe them.
QString rtfPassOptionsHelp();

// The RTF pieces of scheme --scheme N (default 1) of the data file in the
// world's data folder.
RtfPassPieces schemePieces(const Options& opt, const ToolWorld& world);

// The line count a pass's progress is measured against: counted only when
// --progress asks for it.
int64_t progressLineCount(const Options& opt, const QString& path);

// Turns a pass's outcome into the tool's result: the output is committed on
// success, a refusal or failure becomes a ToolError. failurePhrase ends the
// error message ("occurred during the replacement of text.").
int finishRtfPass(const PassOutcome& outcome, OutputFile& out, const QString& failurePhrase);

}  // namespace qv::tool
