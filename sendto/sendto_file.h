#pragma once
// "SendTo.dat": the list of outside programs a document can be sent to.
// Line 1 holds the entry count and the current entry; each further line one
// entry as three quoted texts: title, program path, parameters.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/vb_error.h"

namespace qv {

struct SendToEntries {
  int16_t EntryCount = 0;
  int16_t CurrentEntry = 0;
  // Each list has one spare element beyond the last entry.
  QStringList Titles{QString()};
  QStringList Programs{QString()};
  QStringList Parameters{QString()};
};

struct SendToReadResult {
  SendToEntries entries;          // what could be read
  std::optional<VbError> error;   // set when the file is missing or damaged
};

// Reads the file; a damaged file gives what was read before the damage.
SendToReadResult readSendToFile(const QString& path);
SendToReadResult parseSendTo(const QByteArray& bytes);

// The file's bytes for the entries in the given order (indexes into the lists).
QByteArray serializeSendTo(const SendToEntries& e, const std::vector<int>& order);
// Writes them atomically; throws VbError on failure (the old file stays).
void writeSendToFile(const QString& path, const SendToEntries& e, const std::vector<int>& order);

}  // namespace qv
