#pragma once
// Easy-Text category files ("*.qvt"): the entry count on the first line, then
// one record per entry: quoted name, comma, quoted text, CR LF. A text may span
// lines; its double quotes are stored as character 127.

#include <QString>
#include <optional>
#include <vector>

#include "app/vb_error.h"

namespace qv {

struct Snippet {
  QString name;
  QString text;  // as stored: double quotes as character 127
};

struct SnippetReadResult {
  std::vector<Snippet> entries;
  std::optional<VbError> error;
};

// Double quotes to character 127 (store) or back (show), in place.
void AddRemoveComment(QString& text, bool store);

SnippetReadResult parseSnippets(const QByteArray& bytes);
SnippetReadResult readSnippetFile(const QString& path);
QByteArray serializeSnippets(const std::vector<Snippet>& entries);
// Rewrites the file atomically; throws VbError on failure (the old file stays).
void writeSnippetFile(const QString& path, const std::vector<Snippet>& entries);

}  // namespace qv
