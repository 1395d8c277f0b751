#pragma once
// The scheme data file "Zolmira.dat" (app().DatFile): a plain sequence of
// 12532-byte scheme records, numbered from 1, with no header. The operations
// below work on the program's scheme state (app().SchemeBuffer,
// CurrentRecord, RecordCount, SchemeDirty) and open and close the file
// themselves; none keeps a handle.
//
// Writes never leave the file half written: a changed file is built
// completely beside the old one and replaces it with one rename, so a failed
// write leaves the old file as it was.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "coloring/scheme_record.h"

namespace qv {

// ---- The file itself, without any question to the user (tools, start-up).

// Records in a file of that length: length / 12532 rounded to the nearest
// whole number, halves to even.
int64_t recordCountForLength(int64_t length);

// Record n (from 1) of the data file's bytes. Throws VbError 63 (bad record
// number) for a number outside 1..count and 62 (input past end of file) for a
// record cut short by the end of a damaged file.
SchemeRecord recordFromFileBytes(const QByteArray& file, int n);

// Every complete record of a data file; throws VbError when it cannot be
// read. A trailing partial record is left out.
std::vector<SchemeRecord> readSchemeFile(const QString& path);
// Writes a whole data file safely (temporary file, then one rename).
void writeSchemeFile(const QString& path, const std::vector<SchemeRecord>& records);

// True when a record looks like one this program wrote: its trailer is the
// RTF closing. Random bytes fail this.
bool recordLooksValid(const SchemeRecord& r);

// ---- The record operations on the program's scheme state.

// RecordCount = the data file's record count. False when the file could not
// be opened (a missing file is offered for creation first).
bool CountRecords();

// Reads record n into the scheme buffer, replacing all of it. A number
// outside 1..RecordCount keeps the buffer as it was and throws VbError 63.
// False when the file could not be opened; other failures throw VbError.
bool ReadRecord(int16_t n);

// Writes the scheme buffer as record n; n = RecordCount + 1 appends. A number
// beyond that throws VbError 63. False when the file could not be opened;
// failures throw VbError and leave the file as it was.
bool WriteRecord(int16_t n);

// Stores name and the trimmed custom codes into the buffer and writes it as
// record n. A failure is reported to the user, leaves the data file as it was
// and keeps SchemeDirty set so that the changes are not thought saved.
bool FillRecord(int16_t n, const QString& name, const std::array<QString, kSchemeCategories>& customCodes);

// The look last chosen in the scheme editor's font and color dialog.
struct SchemeLook {
  uint32_t Color = 0;
  double FontSize = 10;
  QString FontName;
  bool Bold = false;
  bool Strikethru = false;
  bool Underline = false;
  bool Italic = false;
};

struct NewRecordResult {
  bool ok = false;
  QString name;               // "new_" and the new record number, for the name box
  bool clearCustomCodes = false;  // the editor empties its fourteen code boxes
};

// Makes a new scheme from the buffer as record CurrentRecord = RecordCount + 1
// (not yet written: the editor's Save does that). With reset every category of
// both sets takes look, the background becomes the system window color and
// the indent 0; without it the buffer keeps the current look (a copy). The
// family of the selected category (SelectedSet, SelectedCategory), "fnil" when
// empty, goes to every category on reset. Comment "(" and block skip "/".
NewRecordResult NewRecord(bool reset, const SchemeLook& look);

// Deletes record n: the other records are written to "TEMP1.TXT", which then
// replaces the data file in one rename; CurrentRecord = old count - 1. A
// failure is reported and leaves the data file as it was.
bool RemoveRecord(int16_t n);

// ---- The data side of the scheme editor's list.

struct SchemeListEntry {
  QString name;    // trimmed Name
  int16_t record;  // record number
};

struct SchemeNameList {
  bool opened = false;  // false: the file was not opened; the editor keeps its list
  std::vector<SchemeListEntry> entries;
  int selected = -1;    // index into entries of entry CurrentRecord, else 0; -1 when empty
};

// One entry per record in record order; the buffer ends holding the last
// record read; SchemeDirty is reset. A damaged file (a length that is not a
// whole number of records, or a record that does not look like one) shows
// "There is a problem with data file..." once; the records that could be read
// are still listed and nothing is written.
SchemeNameList LoadSchemeNames();

struct LoadedScheme {
  std::array<QString, kSchemeCategories> customCodes;  // set 1 codes, trimmed
  uint32_t backColor = 0;
  int selected = -1;  // list entry CurrentRecord (index from 0)
};

// ReadRecord(n) with every error ignored, then what the editor shows of it.
// SchemeDirty is reset.
LoadedScheme LoadScheme(int16_t n);

// The scheme editor's Save: BuildRtfHeader on the buffer, then
// FillRecord(CurrentRecord, name, customCodes). False when the header was
// refused or the write failed (both reported); the caller then refreshes with
// LoadSchemeNames and LoadScheme as usual.
bool SaveScheme(const QString& name, const std::array<QString, kSchemeCategories>& customCodes);

// The text and title of the damaged-data-file message.
QString dataFileProblemText();
QString dataFileProblemTitle();

}  // namespace qv
