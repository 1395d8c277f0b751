// The sample document loaded into a control (kept apart from the other RTF
// pieces so that programs without a document control can use those).
#include <QFile>
#include <cerrno>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/vb_error.h"
#include "coloring/rtf_writer.h"
#include "platform/rich_text_box.h"

namespace qv {

void BuildSample(RichTextBox& control, int set, int category) {
  StepRunner steps;
  const SchemeRecord& r = app().SchemeBuffer;
  const QString path = app().AppPath + QStringLiteral("sampletext.rtf");
  steps.step([&] { control.setBackColor(schemeColorToQColor(r.BackColor)); });
  steps.step([&] {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throwFileError(errno, path);
    const std::string bytes = toRtfBytes(SampleRtf(r, set, category));
    if (f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) throwFileError(errno, path);
    if (!f.flush()) throwFileError(errno, path);
  });
  steps.step([&] { control.LoadFile(path, 0); });
}

}  // namespace qv
