/*
 * Stores, loads, appends and deletes fixed-size scheme records in the data file, and gives the
 * editor the lists and values it shows. The record operations read the whole file into memory and
 * find record n at byte (n - 1) * S. They share the scheme buffer, the record count and the
 * current record in app(), so a read replaces what a later write would store. NewRecord only
 * prepares the buffer and the current number; SaveScheme then writes the record through FillRecord
 * and WriteRecord. Changes are made on a full copy of the data, which then takes the old file's
 * place.
 */
#include "coloring/scheme_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/safe_file.h"
#include "app/vb_error.h"
#include "coloring/rtf_writer.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

constexpr int S = kSchemeRecordSize;
// The count is a 16-bit number; a larger file is not a scheme file.
constexpr int64_t kMaxRecords = 32767;

[[noreturn]] void badRecordNumber() { throw VbError(63, vbErrorDescription(63)); }

// Narrows the count to the 16-bit type of the record numbers. The range test comes before the
// cast, because 32768 would otherwise turn into a negative count.
int16_t checkedCount(int64_t length) {
  const int64_t n = recordCountForLength(length);
  if (n > kMaxRecords) throw VbError(6, vbErrorDescription(6));
  return int16_t(n);
}

// The whole data file. A missing file is offered for creation (and is then
// empty); nullopt when it was not opened. Read failures throw.
std::optional<QByteArray> loadDataFile() {
  const QString path = app().DatFile;
  if (!FileExists(path)) {
    CheckedFile created = OpenFileChecked(path, ModeRandom, S, true);
    if (!created) return std::nullopt;
    return created.file->readAll();
  }
  CheckedFile f = OpenFileChecked(path, ModeInput, S, false);
  if (!f) return std::nullopt;
  // Tests the size before readAll, so that a huge file is refused without being loaded. The limit
  // is one record looser than kMaxRecords; checkedCount makes the exact test on the rounded count.
  if (f.file->size() > (kMaxRecords + 1) * S) throw VbError(6, vbErrorDescription(6));
  QByteArray all = f.file->readAll();
  if (f.file->error() != QFileDevice::NoError) throw VbError(57, vbErrorDescription(57));
  return all;
}

// Through the program's safe write: synced to the disk before the rename (so
// a failing disk is reported, not found out at the next start), the file's
// mode kept, a symbolic link kept as a link.
void writeWhole(const QString& path, const QByteArray& bytes) { safeWriteFile(path, bytes); }

QString failureText(const QString& what, const VbError& e) {
  return what + QStringLiteral(" The data file was left as it was.\r\n") + e.description;
}

void reportFailure(const QString& what, const VbError& e) {
  dialogs().messageBox(failureText(what, e), MsgButtons::OK, MsgIcon::Exclamation, dataFileProblemTitle());
}

}  // namespace

QString dataFileProblemText() {
  return QStringLiteral("There is a problem with data file in the installed directory.") + QLatin1Char('\n') +
         QStringLiteral("If the problem persists you will have to restore an older version. ");
}

QString dataFileProblemTitle() { return QStringLiteral("Problem with data file."); }

// Rounds by comparing twice the remainder with S, which keeps the arithmetic in integers. With S =
// 12532, a length of 18798 is one and a half records: q is 1, twice equals S and q is odd, so the
// result is 2. A length of 31330 is two and a half: q is 2, even, and the result stays 2.
int64_t recordCountForLength(int64_t length) {
  if (length <= 0) return 0;
  const int64_t q = length / S;
  const int64_t twice = 2 * (length % S);
  if (twice > S || (twice == S && (q & 1))) return q + 1;
  return q;
}

SchemeRecord recordFromFileBytes(const QByteArray& file, int n) {
  const int64_t count = recordCountForLength(file.size());
  if (n < 1 || n > count) badRecordNumber();
  const int64_t start = int64_t(n - 1) * S;
  // The count is rounded, so a number can pass the test above and still lack bytes. For 18798
  // bytes, record 2 is within the count but would end at 25064, so fromBytes would read past the
  // buffer.
  if (start + S > file.size()) throw VbError(62, vbErrorDescription(62));
  return SchemeRecord::fromBytes(file.constData() + start);
}

std::vector<SchemeRecord> readSchemeFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throwFileError(errno ? errno : ENOENT, path);
  if (f.size() > (kMaxRecords + 1) * S) throw VbError(6, vbErrorDescription(6));
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError) throw VbError(57, vbErrorDescription(57));
  std::vector<SchemeRecord> out;
  // Takes complete records only and can therefore return fewer than recordCountForLength: 18798
  // bytes give one record here but a count of 2.
  for (qsizetype at = 0; at + S <= all.size(); at += S) out.push_back(SchemeRecord::fromBytes(all.constData() + at));
  return out;
}

void writeSchemeFile(const QString& path, const std::vector<SchemeRecord>& records) {
  QByteArray bytes;
  bytes.reserve(qsizetype(records.size()) * S);
  for (const auto& r : records) bytes += r.toBytes();
  writeWhole(path, bytes);
}

bool recordLooksValid(const SchemeRecord& r) { return r.RtfTrailer.trimmed() == QLatin1String("\\par}"); }

bool CountRecords() {
  const auto data = loadDataFile();
  if (!data) return false;
  app().RecordCount = checkedCount(data->size());
  return true;
}

bool ReadRecord(int16_t n) {
  const auto data = loadDataFile();
  if (!data) return false;
  // The count is stored before the record is looked up, so it is up to date even when n is
  // refused.
  app().RecordCount = checkedCount(data->size());
  // The buffer is replaced only by a record that could be read completely.
  app().SchemeBuffer = recordFromFileBytes(*data, n);
  return true;
}

bool WriteRecord(int16_t n) {
  auto data = loadDataFile();
  if (!data) return false;
  const int16_t count = checkedCount(data->size());
  app().RecordCount = count;
  // One past the count is allowed, because that is how a record is appended; 0 and negative
  // numbers would give a negative start.
  if (n < 1 || n > count + 1) badRecordNumber();
  QByteArray bytes = *data;
  const qsizetype start = qsizetype(n - 1) * S;
  // Makes room for an appended record or completes a cut one. Without it the copy below would run
  // past the end of the array.
  if (bytes.size() < start + S) bytes.resize(start + S, ' ');
  const QByteArray rec = app().SchemeBuffer.toBytes();
  std::copy(rec.begin(), rec.end(), bytes.begin() + start);
  // A partial record left at the end of a damaged file is dropped when it is
  // not the one being written, so the saved file holds whole records only.
  bytes.truncate(std::max<qsizetype>(start + S, (data->size() / S) * S));
  writeWhole(app().DatFile, bytes);
  // Counted again because the write can change the number either way. Appending raises it; writing
  // record 1 of an 18798-byte file drops the half record and takes the count from 2 to 1.
  app().RecordCount = checkedCount(bytes.size());
  return true;
}

bool FillRecord(int16_t n, const QString& name, const std::array<QString, kSchemeCategories>& customCodes) {
  App& a = app();
  // Cleared ahead of the write and set again on the way out if it fails. The name and codes stay
  // in the buffer even then, so the user can try to save again.
  a.SchemeDirty = false;
  a.SchemeBuffer.Name = name;
  for (size_t i = 0; i < customCodes.size(); ++i) a.SchemeBuffer.Sets[1].Code[i] = customCodes[i].trimmed();
  try {
    if (WriteRecord(n)) return true;
  } catch (const VbError& e) {
    reportFailure(QStringLiteral("The scheme could not be saved."), e);
  }
  // Reached after a reported error and also when WriteRecord returned false because the file was
  // not opened; that second case shows no message from here.
  a.SchemeDirty = true;
  return false;
}

NewRecordResult NewRecord(bool reset, const SchemeLook& look) {
  App& a = app();
  NewRecordResult result;
  try {
    // The count the new number is based on is taken from the file as it is now,
    // so that the new record always appends.
    if (FileExists(a.DatFile)) a.RecordCount = checkedCount(QFileInfo(a.DatFile).size());
    // Set before anything else changes, since the new scheme exists only in memory until it is
    // saved.
    a.SchemeDirty = true;
    a.CurrentRecord = int16_t(a.RecordCount + 1);
    result.name = QStringLiteral("new_") + QString::number(a.CurrentRecord);
    SchemeRecord& r = a.SchemeBuffer;
    const auto selSet = size_t(std::clamp<int>(a.SelectedSet, 0, 1));
    const auto selCat = size_t(std::clamp<int>(a.SelectedCategory, 0, kSchemeCategories - 1));
    // Read before the reset loop, which overwrites this element along with the others. It is
    // stored back trimmed even when reset is false.
    QString family = r.Sets[selSet].FontFamily[selCat].trimmed();
    if (family.isEmpty()) family = QStringLiteral("fnil");
    r.Sets[selSet].FontFamily[selCat] = family;
    if (reset) {
      r.BackColor = kSystemWindowColor;
      // Rounds to whole points before clamping: 9.75 becomes 10, while 0.2 rounds to 0 and is
      // raised to 1.
      const auto size = int16_t(std::clamp(std::lround(look.FontSize), 1L, 1638L));
      for (auto& set : r.Sets) {
        for (size_t k = 0; k < size_t(kSchemeCategories); ++k) {
          set.Color[k] = look.Color;
          set.FontSize[k] = size;
          set.FontName[k] = look.FontName;
          set.Bold[k] = look.Bold;
          set.Strikethru[k] = look.Strikethru;
          set.Underline[k] = look.Underline;
          set.Italic[k] = look.Italic;
          set.Indent[k] = 0;
          set.FontFamily[k] = family;
        }
      }
      r.Sets[1].Code.fill(QString());
      result.clearCustomCodes = true;
    }
    // Set whether or not reset was asked for, so a copied scheme also loses its own comment and
    // block skip marks.
    r.Sets[0].Code[CatComment] = QStringLiteral("(");
    r.Sets[0].Code[CatBlockSkip] = QStringLiteral("/");
    result.ok = true;
  } catch (const VbError&) {
    result.ok = false;  // stops at the first error, without a message
  }
  return result;
}

bool RemoveRecord(int16_t n) {
  App& a = app();
  try {
    const auto data = loadDataFile();
    if (!data) return false;
    const int16_t count = checkedCount(data->size());
    a.RecordCount = count;
    if (n < 1 || n > count) badRecordNumber();

    // The working file holds only what this operation writes.
    CheckedFile temp = OpenFileChecked(a.Temp1File, ModeOutput, S, false);
    if (!temp) return false;
    for (int i = 1; i <= count; ++i) {
      if (i == n) continue;
      // mid returns fewer bytes for a record cut short at the end, and the resize fills it up with
      // spaces. The working file thus holds whole records, and those after n move down by one
      // number.
      QByteArray rec = data->mid(qsizetype(i - 1) * S, S);
      rec.resize(S, ' ');
      // A short write may leave errno at 0; a full disk is then reported as the cause.
      if (temp.file->write(rec) != S) throwFileError(errno ? errno : ENOSPC, a.Temp1File);
    }
    // flush hands Qt's buffer to the system and fsync puts it on the disk. Both must succeed
    // before the rename, or a crash could leave an incomplete file under the data file's name. The
    // handle is valid only until close.
    if (!temp.file->flush()) throwFileError(errno ? errno : ENOSPC, a.Temp1File);
    if (::fsync(temp.file->handle()) != 0) throwFileError(errno, a.Temp1File);
    temp.file->close();
    // One rename replaces the data file; until it succeeds the old file stands.
    if (std::rename(QFile::encodeName(a.Temp1File).constData(), QFile::encodeName(a.DatFile).constData()) != 0)
      throwFileError(errno, a.DatFile);
    // The state changes only after the rename has succeeded. The last remaining record becomes the
    // current one; deleting the only record gives 0, meaning none.
    a.CurrentRecord = int16_t(count - 1);
    a.RecordCount = int16_t(count - 1);
    return true;
  } catch (const VbError& e) {
    reportFailure(QStringLiteral("The scheme could not be deleted."), e);
    return false;
  }
}

SchemeNameList LoadSchemeNames() {
  App& a = app();
  SchemeNameList list;
  bool problem = false;
  try {
    const auto data = loadDataFile();
    if (data) {
      list.opened = true;
      const int16_t count = checkedCount(data->size());
      a.RecordCount = count;
      // A length that is no multiple of S is flagged here, as the rounded count alone would hide
      // it.
      if (data->size() % S != 0) problem = true;
      for (int i = 1; i <= count; ++i) {
        if (qsizetype(i) * S > data->size()) break;  // a record cut short is not listed
        SchemeRecord r = recordFromFileBytes(*data, i);
        if (!recordLooksValid(r)) problem = true;
        // No record is skipped before the loop ends, so entry index i - 1 stands for record i; the
        // selection below depends on this. The name is copied before r is moved into the buffer.
        list.entries.push_back({r.Name.trimmed(), int16_t(i)});
        a.SchemeBuffer = std::move(r);
      }
    }
  } catch (const VbError&) {
    // Entries collected before the error stay in the list, and the message below covers this case
    // too.
    problem = true;
  }
  if (problem)
    dialogs().messageBox(dataFileProblemText(), MsgButtons::OK, MsgIcon::Information, dataFileProblemTitle());
  if (!list.entries.empty())
    list.selected = (a.CurrentRecord >= 1 && a.CurrentRecord <= int(list.entries.size())) ? a.CurrentRecord - 1 : 0;
  a.SchemeDirty = false;
  return list;
}

LoadedScheme LoadScheme(int16_t n) {
  App& a = app();
  StepRunner steps;
  LoadedScheme out;
  // If the read fails, the buffer keeps its former record, and the values returned below come from
  // that one.
  steps.step([&] { ReadRecord(n); });
  for (size_t i = 0; i < out.customCodes.size(); ++i) out.customCodes[i] = a.SchemeBuffer.Sets[1].Code[i].trimmed();
  out.backColor = a.SchemeBuffer.BackColor;
  a.SchemeDirty = false;
  // Follows CurrentRecord, not n; callers that want both to agree must set CurrentRecord first.
  out.selected = a.CurrentRecord - 1;
  return out;
}

bool SaveScheme(const QString& name, const std::array<QString, kSchemeCategories>& customCodes) {
  // The header has to be in the buffer before FillRecord, which writes the buffer out as it
  // stands.
  if (!BuildRtfHeader()) return false;
  return FillRecord(app().CurrentRecord, name, customCodes);
}

}  // namespace qv
