#pragma once
// The tool path of a part program, as the viewer draws it: a pure function
// from program text to moves. No widget, no file: the caller reads the data
// file and hands the bytes in.
//
// The reader understands the motion words of ISO/Fanuc-style milling
// programs: G00/G01/G02/G03 (modal, G0..G3 as well), the planes G17/G18/G19,
// G90/G91, G20/G21, arcs by I/J/K (incremental, or absolute after G90.1) and by
// R (negative R for arcs over 180 degrees), full circles, helical arcs, the
// drilling cycles G73/G74/G76/G81..G89 with G80, G92 origin setting, and
// X/Y/Z. N-words, comments in parentheses and after ";", block-skip lines and
// every word it does not know are read past without failing.
//
// Coordinates are kept in the viewer's units (ToolPathOptions::metric): a
// program that switches with G20/G21 is converted, so the whole path shares
// one scale.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace qv {

enum class Motion : uint8_t { Rapid = 0, Linear = 1, ArcCW = 2, ArcCCW = 3 };
// G17 XY, G18 ZX, G19 YZ.
enum class Plane : uint8_t { XY = 17, ZX = 18, YZ = 19 };

// Plain data, so that big arrays of moves need no clearing: write Vec3{} for
// the origin.
struct Vec3 {
  double x, y, z;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Box3 {
  Vec3 min{1e300, 1e300, 1e300};
  Vec3 max{-1e300, -1e300, -1e300};
  bool empty() const { return min.x > max.x; }
  void add(const Vec3& p);
};

// The geometry of an arc move. The arc turns around `center` in its plane;
// its radius changes linearly from startRadius to endRadius when the program's
// centre does not lie exactly between start and end (the control would stop
// with an alarm; the plot still ends where the block says). The third axis
// moves linearly along the arc (helix).
struct ArcGeometry {
  Vec3 center{};
  double startRadius = 0;
  double endRadius = 0;
  double startAngle = 0;  // radians in the plane's (u, v) axes
  double sweep = 0;       // signed: positive counter-clockwise seen from the plane's normal
};

// One drawn stretch of tool motion. A block can give more than one (a
// drilling cycle gives its positioning, its feed into the hole and its way
// back).
struct Move {
  Vec3 start;
  Vec3 end;
  int32_t line;   // line of the program text, counted from 0
  Motion motion;
  Plane plane;
  int32_t arc;    // index into ToolPath::arcs, -1 for a straight move
};
// Moves are plain data: the reader fills big arrays of them without first
// clearing the memory.
static_assert(std::is_trivially_default_constructible_v<Move>);

// An allocator that leaves new elements of plain types uninitialized, and
// asks for huge pages for big arrays: a million moves are tens of megabytes,
// and faulting them in 4 KB pages costs more than reading the program.
void* allocateBig(size_t bytes);
void freeBig(void* p, size_t bytes) noexcept;

template <typename T>
struct UninitializedAllocator {
  using value_type = T;
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(allocateBig(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { freeBig(p, n * sizeof(T)); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const UninitializedAllocator&, const UninitializedAllocator&) { return true; }
};

// Something in the program the viewer could not draw as written.
struct PathIssue {
  int32_t line = 0;  // from 0
  QString text;
};

struct ToolPath {
  std::vector<Move, UninitializedAllocator<Move>> moves;
  std::vector<ArcGeometry> arcs;
  Box3 extents;                   // of every drawn point, arcs' bulges included
  int32_t lineCount = 0;          // lines of the program text
  std::vector<PathIssue> issues;  // the first few, with their lines
  int64_t issueCount = 0;         // all of them
  bool metric = true;             // units of the coordinates

  // The moves of one program line (from 0), in order; empty when the line
  // moves nothing. Moves are kept in line order, so this is a binary search.
  std::pair<size_t, size_t> movesOfLine(int32_t line) const;
};

struct ToolPathOptions {
  bool metric = true;          // units before any G20/G21, and of the result
  Plane plane = Plane::XY;     // plane before any G17/G18/G19
  bool skipBlockDelete = false;  // leave out the lines that begin with "/"
  char blockSkip = '/';
  size_t maxIssues = 100;
  // Texts longer than this are read in chunks on all cores (the result is
  // the same either way).
  size_t chunkBytes = 512 * 1024;
};

ToolPath ParseToolPath(const QByteArray& text, const ToolPathOptions& options = {});

// A point on an arc at fraction t (0 start, 1 end) of the move.
Vec3 PointOnArc(const Move& move, const ArcGeometry& arc, double t);

// The plane's axes: u and v span the plane (counter-clockwise turns from u
// towards v), w is its normal.
struct PlaneAxes {
  int u, v, w;  // 0 x, 1 y, 2 z
};
PlaneAxes AxesOf(Plane plane);

double& component(Vec3& p, int axis);
double component(const Vec3& p, int axis);

}  // namespace qv
