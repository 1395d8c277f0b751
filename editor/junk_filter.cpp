#include "editor/junk_filter.h"

#include "app/pass_files.h"

namespace qv {

namespace {

// One filter run, fed in blocks. Printable is 32 to 126, visible 33 to 126;
// every LF writes CR LF, so LF and CR LF line ends both come out as CR LF and
// a CR on its own ends nothing.
template <typename Sink>
class Filter {
 public:
  explicit Filter(Sink& sink) : sink_(sink) {}

  void feed(const char* data, size_t n) {
    if (n == 0) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + n;
    last_ = end[-1];
    if (leading_) {
      while (p < end && (*p <= 32 || *p >= 127)) ++p;
      if (p == end) return;
      leading_ = false;
    }
    for (; p < end; ++p) {
      const unsigned char c = *p;
      if (c >= 32 && c <= 126) {
        sink_.put(char(c));
      } else if (c == '\n') {
        sink_.put('\r');
        sink_.put('\n');
      }
    }
  }

  // The output always ends with a line end, unless the input's last
  // character was an LF that already wrote one (or junk that wrote nothing).
  void finish() {
    if (last_ != '\n') {
      sink_.put('\r');
      sink_.put('\n');
    }
  }

 private:
  Sink& sink_;
  bool leading_ = true;
  unsigned char last_ = 0;
};

struct StringSink {
  std::string& s;
  void put(char c) { s.push_back(c); }
};

}  // namespace

bool FilterFile(const QString& inputPath, const QString& outputPath, Progress& progress) {
  PassInput in(inputPath);
  PassOutput out(outputPath);
  progress.start(in.size());
  Filter<PassOutput> filter(out);
  const char* data = nullptr;
  while (const size_t n = in.readBlock(data)) {
    filter.feed(data, n);
    if (!in.checkpoint(progress)) return false;
  }
  filter.finish();
  out.close();
  progress.report(in.consumed());
  return true;
}

std::string FilterText(const std::string& text) {
  std::string result;
  StringSink sink{result};
  Filter<StringSink> filter(sink);
  filter.feed(text.data(), text.size());
  filter.finish();
  return result;
}

}  // namespace qv
