// The document control's styling, undo bookkeeping and loading on top of the
// component's notifications (see rich_text_box_impl.h).

#include <algorithm>
#include <vector>

#include "platform/rich_text_box_impl.h"
#include "platform/rtf_writer.h"

namespace qv {

// Holds only the back pointer to the control. send and everything built on it use view unchecked,
// so view must be set first; defineStyle, onModified and flush test for it themselves.
RichTextBoxImpl::RichTextBoxImpl(RichTextBox* box) : q(box) {}

long RichTextBoxImpl::send(unsigned msg, unsigned long w, long l) const { return view->SendScintilla(msg, w, l); }
long RichTextBoxImpl::sendPtr(unsigned msg, unsigned long w, const char* p) const {
  return view->SendScintilla(msg, uintptr_t(w), p);
}

// Lifts read-only for one scope and puts it back in the destructor. Only an instance that found
// the flag set restores it, so nested scopes leave it to the outermost one.
RichTextBoxImpl::Writable::Writable(const RichTextBoxImpl* d) : d(d), was(d->send(SB::SCI_GETREADONLY) != 0) {
  if (was) d->send(SB::SCI_SETREADONLY, 0);
}
RichTextBoxImpl::Writable::~Writable() {
  if (was) d->send(SB::SCI_SETREADONLY, 1);
}

QByteArray RichTextBoxImpl::bytes(int pos, int len) const {
  QByteArray out;
  if (len <= 0) return out;
  // One byte more than asked for, because SCI_GETTEXTRANGE also writes a terminating NUL; the
  // second resize drops it again.
  out.resize(qsizetype(len) + 1);
  struct TextRange { struct { long cpMin, cpMax; } chrg; char* lpstrText; } tr{{pos, pos + len}, out.data()};
  view->SendScintilla(SB::SCI_GETTEXTRANGE, 0UL, &tr);
  out.resize(len);
  return out;
}

QByteArray RichTextBoxImpl::stylesOf(int pos, int len) const {
  QByteArray out;
  if (len <= 0) return out;
  out.resize(len);
  char* dst = out.data();
  // The component hands out text and styles interleaved; a block at a time
  // keeps the interleaved copy small on a whole document.
  constexpr int kBlock = 1 << 16;
  // Two bytes for each character, plus the two NULs the component puts after the last cell.
  std::vector<char> cells(size_t(std::min(len, kBlock)) * 2 + 2);
  for (int done = 0; done < len;) {
    const int n = std::min(kBlock, len - done);
    struct TextRange { struct { long cpMin, cpMax; } chrg; char* lpstrText; } tr{{pos + done, pos + done + n}, cells.data()};
    view->SendScintilla(SB::SCI_GETSTYLEDTEXT, 0UL, &tr);
    // Each cell is the character followed by its style, so the styles sit at the odd offsets 1, 3,
    // 5 and so on.
    const char* c = cells.data() + 1;
    for (int i = 0; i < n; ++i) dst[done + i] = c[2 * i];
    done += n;
  }
  return out;
}

// Picks the style for new text at the selection. A format chosen for exactly this caret position
// comes first, then emptyStyle, then the first selected character, then the character before the
// caret; at position 0 the first character of the text stands in.
int RichTextBoxImpl::insertionStyle() const {
  int s = selStart();
  if (selEnd() == s && caretStyle >= 0 && caretStylePos == s) return caretStyle;
  if (length() == 0) return emptyStyle;
  if (selEnd() > s) return styleAt(s);
  return s > 0 ? styleAt(s - 1) : styleAt(0);
}

// Called once the new text is already in the document, so the range pos to pos + len holds only
// provisional styles. The character before it decides, or else the first one behind it.
int RichTextBoxImpl::neighbourStyle(int pos, int len) const {
  if (pos > 0) return styleAt(pos - 1);
  if (pos + len < length()) return styleAt(pos + len);
  return emptyStyle;
}

void RichTextBoxImpl::defineStyle(int s, const CharFormat& f) {
  if (!view) return;
  sendPtr(SB::SCI_STYLESETFONT, s, f.font.isEmpty() ? styles.format(0).font.constData() : f.font.constData());
  // The component wants hundredths of a point: 20 half points give 1000, which is 10 points.
  send(SB::SCI_STYLESETSIZEFRACTIONAL, s, f.halfPoints * 50);
  send(SB::SCI_STYLESETFORE, s, toBgr(f.color));
  send(SB::SCI_STYLESETBACK, s, toBgr(f.hasBack ? f.back : backColor.rgb()));
  send(SB::SCI_STYLESETBOLD, s, f.bold);
  send(SB::SCI_STYLESETITALIC, s, f.italic);
  send(SB::SCI_STYLESETUNDERLINE, s, f.underline);
  if (f.strike) anyStrike = true;
}

void RichTextBoxImpl::refreshBackgrounds() {
  send(SB::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, toBgr(backColor.rgb()));
  // A caret that shows on dark schemes as well as on light ones.
  send(SB::SCI_SETCARETFORE, qGray(backColor.rgb()) < 128 ? 0xffffff : 0);
  // Only formats without a background of their own follow the control's color; the others keep
  // what defineStyle gave them.
  for (int s = 0; s < 256; ++s)
    if (styles.used(s) && !styles.format(s).hasBack) send(SB::SCI_STYLESETBACK, s, toBgr(backColor.rgb()));
}

void RichTextBoxImpl::markStyled() {
  // Tell the component that everything is styled, so it never restyles.
  send(SB::SCI_STARTSTYLING, length(), 0);
}

// Redraws the strike line over one range. With st null the whole range has the style single;
// otherwise st holds one style byte for each position.
void RichTextBoxImpl::updateStrike(int pos, int len, const char* st, int single) {
  // The component has no struck-through style: an indicator draws the line.
  if (!anyStrike || len <= 0) return;
  send(SB::SCI_SETINDICATORCURRENT, kStrikeIndicator);
  // Clear first, so text that has just lost the strike format loses its line too.
  send(SB::SCI_INDICATORCLEARRANGE, pos, len);
  if (!st) {
    if (styles.format(single).strike) send(SB::SCI_INDICATORFILLRANGE, pos, len);
    return;
  }
  bool struck[256];
  for (int s = 0; s < 256; ++s) struck[s] = styles.used(s) && styles.format(s).strike;
  int runStart = -1;
  // The extra round at i == len closes a run that reaches the end. With len 5 and struck styles at
  // 2 to 4, the fill comes at i = 5, from pos + 2 for 3 positions.
  for (int i = 0; i <= len; ++i) {
    bool on = i < len && struck[uchar(st[i])];
    if (on && runStart < 0) runStart = i;
    if (!on && runStart >= 0) {
      send(SB::SCI_INDICATORFILLRANGE, pos + runStart, i - runStart);
      runStart = -1;
    }
  }
}

void RichTextBoxImpl::applyStyle(int pos, int len, int style) {
  if (len <= 0) return;
  send(SB::SCI_STARTSTYLING, pos, 0);
  send(SB::SCI_SETSTYLING, len, style);
  updateStrike(pos, len, nullptr, style);
  markStyled();
}

void RichTextBoxImpl::applyStyles(int pos, const QByteArray& st) {
  if (st.isEmpty()) return;
  send(SB::SCI_STARTSTYLING, pos, 0);
  sendPtr(SB::SCI_SETSTYLINGEX, st.size(), st.constData());
  updateStrike(pos, int(st.size()), st.constData(), 0);
  markStyled();
}

// Pops the styles for text about to return. After Backspace over "abc" the stack holds positions
// 2, 1, 0 with 0 on top, and each older entry is appended. After Delete three times at 0, all
// entries have position 0 and each older one goes in front.
QByteArray RichTextBoxImpl::takeBlob(std::vector<Blob>& stack, int pos, int len) {
  if (stack.empty()) return {};
  Blob cur = std::move(stack.back());
  stack.pop_back();
  // Removals the component merged into one undo step (Backspace or Delete
  // held down) come back as one insertion: join their styles in text order.
  while (cur.styles.size() < len && !stack.empty()) {
    Blob& b = stack.back();
    if (b.pos == cur.pos + cur.styles.size()) cur.styles += b.styles;
    else if (b.pos == cur.pos) cur.styles = b.styles + cur.styles;
    else break;
    stack.pop_back();
  }
  // Position and length must both match, or applying the bytes would style the wrong characters.
  // The caller then gets an empty array and applyPending falls back to the neighbouring style.
  if (cur.pos == pos && cur.styles.size() == len) return cur.styles;
  stack.clear();  // out of step: the rest would only mislead
  return {};
}

void RichTextBoxImpl::onModified(int pos, int type, int len, int token) {
  if (!view) return;
  // Undo or redo has reached a format step. The token leads to the saved bytes, and they can be
  // applied at once because no text moves in such a step.
  if (type & SB::SC_MOD_CONTAINER) {
    auto it = formatSteps.find(token);
    if (it == formatSteps.end()) return;
    const FormatStep& st = it->second;
    applyStyles(st.pos, (type & SB::SC_PERFORMED_UNDO) ? st.before : st.after);
    changed = true;
    return;
  }
  if (quiet) return;
  bool collecting = send(SB::SCI_GETUNDOCOLLECTION) != 0;
  if (type & SB::SC_MOD_BEFOREINSERT) {
    changed = true;
    Pending p{pos, len, {}, -1};
    if (type & SB::SC_PERFORMED_UNDO) {
      p.styles = takeBlob(undoBlobs, pos, len);
    } else if (type & SB::SC_PERFORMED_REDO) {
      p.styles = takeBlob(redoBlobs, pos, len);
    } else {
      // A fresh edit ends the component's redo history, so the styles kept for it have no use any
      // more.
      redoBlobs.clear();
      if (nextStyles.size() == len) p.styles = nextStyles;
      else if (nextSingle >= 0) p.single = nextSingle;
      // Used up by this insertion, so a later one cannot pick up styles meant for this text.
      nextStyles.clear();
      nextSingle = -1;
    }
    // Earlier pending ranges must keep pointing at their text. With one at 5 of length 3,
    // inserting 2 at 5 moves it to 7, while inserting 2 at 6 makes it 5 long and drops its exact
    // styles, which no longer fit.
    for (Pending& o : pending) {
      if (o.pos >= pos) o.pos += len;
      else if (o.pos + o.len > pos) o.len += len, o.styles.clear();
    }
    pending.push_back(std::move(p));
  } else if (type & SB::SC_MOD_BEFOREDELETE) {
    changed = true;
    // The text is still there at this point, so its first style can be saved for whatever is typed
    // into the emptied document.
    if (pos == 0 && len == length() && len > 0) emptyStyle = styleAt(0);
    // With undo collection off no step is recorded that could bring the text back, so its styles
    // are not kept.
    if (collecting) {
      Blob b{pos, stylesOf(pos, len)};
      if (type & SB::SC_PERFORMED_UNDO) {
        redoBlobs.push_back(std::move(b));
      } else {
        // A removal made by redo must leave the other redo entries alone, since further redo steps
        // still need them.
        if (!(type & SB::SC_PERFORMED_REDO)) redoBlobs.clear();
        undoBlobs.push_back(std::move(b));
      }
    }
    // Shrink or move pending ranges the same way. One at 4 of length 6 that meets a deletion of 2
    // at 3 has end = 5, keeps 0 before and 5 after, and becomes position 3, length 5.
    for (auto it = pending.begin(); it != pending.end();) {
      Pending& o = *it;
      int end = pos + len;
      if (o.pos >= end) {
        o.pos -= len;
      } else if (o.pos + o.len > pos) {
        int keepBefore = std::max(0, pos - o.pos);
        int keepAfter = std::max(0, o.pos + o.len - end);
        o.pos = std::min(o.pos, pos);
        o.len = keepBefore + keepAfter;
        o.styles.clear();
      }
      if (o.len <= 0) it = pending.erase(it);
      else ++it;
    }
  }
}

// Runs after the insertion, when the text can be styled. Exact styles win, then the caller's
// single style, then a format chosen for this caret position, then the neighbour's.
void RichTextBoxImpl::applyPending(const Pending& p) {
  int n = length();
  int pos = std::clamp(p.pos, 0, n);
  int len = std::min(p.len, n - pos);
  if (len <= 0) return;
  if (p.styles.size() == len) {
    applyStyles(pos, p.styles);
    return;
  }
  int style = p.single;
  if (style < 0) {
    if (caretStyle >= 0 && caretStylePos == pos) style = caretStyle;
    else style = neighbourStyle(pos, len);
  }
  applyStyle(pos, len, style);
}

// Finishes what onModified noted: styles first, then Change, then SelChange, so handlers see text
// that is already styled.
void RichTextBoxImpl::flush() {
  if (quiet || !view) return;
  if (!pending.empty()) {
    std::vector<Pending> ps;
    ps.swap(pending);
    for (const Pending& p : ps) applyPending(p);
    // A chosen caret format serves one batch of insertions. Later typing gets it from the
    // character just inserted.
    caretStyle = -1;
  }
  if (changed) {
    // Reset before the signal, because a handler may call back into the control and reach flush
    // again; it would otherwise emit Change for the same edit. The selection fields below are
    // stored before SelChange for the same reason.
    changed = false;
    emit q->Change();
  }
  int s = selStart(), e = selEnd();
  if (s != lastSelStart || e != lastSelEnd) {
    lastSelStart = s;
    lastSelEnd = e;
    if (caretStyle >= 0 && (s != caretStylePos || e != caretStylePos)) caretStyle = -1;
    emit q->SelChange();
  }
}

// Replaces the whole text outside the undo history. While quiet is set, onModified ignores the
// removal and the insertion, so no styles are saved and emptyStyle stays as the caller set it.
void RichTextBoxImpl::loadContent(const QByteArray& text, const QByteArray& st, int single) {
  Writable w(this);
  ++quiet;
  send(SB::SCI_SETUNDOCOLLECTION, 0);
  send(SB::SCI_CLEARALL);
  send(SB::SCI_SETINDICATORCURRENT, kStrikeIndicator);
  send(SB::SCI_INDICATORCLEARRANGE, 0, length());
  if (!text.isEmpty()) sendPtr(SB::SCI_ADDTEXT, text.size(), text.constData());
  if (st.size() == text.size() && !st.isEmpty()) applyStyles(0, st);
  else applyStyle(0, int(text.size()), single < 0 ? 0 : single);
  send(SB::SCI_EMPTYUNDOBUFFER);
  send(SB::SCI_SETUNDOCOLLECTION, 1);
  // These all refer to undo steps or positions of the old text, which are gone now.
  undoBlobs.clear();
  redoBlobs.clear();
  formatSteps.clear();
  pending.clear();
  nextStyles.clear();
  nextSingle = -1;
  caretStyle = -1;
  send(SB::SCI_SETEMPTYSELECTION, 0);
  send(SB::SCI_SCROLLCARET);
  // Must come before flush, which does nothing while quiet is set. changed is set by hand because
  // onModified skipped the load.
  --quiet;
  changed = true;
  flush();
}

std::vector<int> RichTextBoxImpl::mapFormats(const RtfDocument& doc) {
  std::vector<int> map(doc.formats.size());
  for (size_t i = 0; i < doc.formats.size(); ++i) map[i] = styles.styleFor(doc.formats[i]);
  return map;
}

void RichTextBoxImpl::loadDocument(RtfDocument doc) {
  // Cleared before the table is refilled, because defineStyle only ever turns it on.
  anyStrike = false;
  styles.reset(doc.formats.empty() ? styles.format(insertionStyle()) : doc.formats[0]);
  std::vector<int> map = mapFormats(doc);
  // Formats usually keep their index as style number and the text needs no second pass. Index 32
  // cannot, as 32 to 39 are reserved: with all formats distinct it becomes style 40. A repeated
  // format shares the earlier number.
  bool identity = true;
  for (size_t i = 0; i < map.size(); ++i) identity = identity && map[i] == int(i);
  QByteArray& st = doc.styles;
  if (!identity) {
    uchar lut[256] = {};
    for (size_t i = 0; i < map.size() && i < 256; ++i) lut[i] = uchar(map[i]);
    char* p = st.data();
    for (qsizetype i = 0, n = st.size(); i < n; ++i) p[i] = char(lut[uchar(p[i])]);
  }
  if (doc.hasLeftIndent) {
    leftIndent = doc.leftIndent;
    setLeftMargin();
  }
  emptyStyle = doc.endFormat >= 0 && size_t(doc.endFormat) < map.size() ? map[doc.endFormat] : 0;
  loadContent(doc.text, st, 0);
}

void RichTextBoxImpl::loadPlain(const QByteArray& text) {
  // Plain text takes the format of the first character of what it replaces.
  CharFormat f = styles.format(length() > 0 ? styleAt(0) : emptyStyle);
  // f is a copy taken while the old text and table still stood. From here on it is style 0, which
  // is why emptyStyle becomes 0 as well.
  anyStrike = false;
  styles.reset(f);
  emptyStyle = 0;
  loadContent(text, {}, 0);
}

void RichTextBoxImpl::replaceSelection(const QByteArray& text, const QByteArray& st, int single) {
  Writable w(this);
  int s = selStart(), e = selEnd();
  // Settled before the replacement, since the first selected character may decide it and is about
  // to be removed.
  if (single < 0 && st.size() != text.size()) single = insertionStyle();
  send(SB::SCI_BEGINUNDOACTION);
  send(SB::SCI_SETTARGETRANGE, s, e);
  // Left for onModified, which takes them over when the component announces the insertion inside
  // SCI_REPLACETARGET. They are cleared afterwards because an empty text announces none.
  nextStyles = st.size() == text.size() ? st : QByteArray();
  nextSingle = single;
  if (text.isEmpty()) {
    if (e > s) send(SB::SCI_REPLACETARGET, 0, reinterpret_cast<long>(""));
  } else {
    sendPtr(SB::SCI_REPLACETARGET, text.size(), text.constData());
  }
  nextStyles.clear();
  nextSingle = -1;
  send(SB::SCI_ENDUNDOACTION);
  int caret = s + int(text.size());
  send(SB::SCI_SETEMPTYSELECTION, caret);
  send(SB::SCI_SCROLLCARET);
  flush();
}

// Adds the document's formats to the present table without a reset, so the style numbers of the
// surrounding text keep their meaning.
void RichTextBoxImpl::insertDocument(const RtfDocument& doc) {
  std::vector<int> map = mapFormats(doc);
  QByteArray st = doc.styles;
  char* p = st.data();
  for (qsizetype i = 0, n = st.size(); i < n; ++i) p[i] = char(map[uchar(p[i])]);
  replaceSelection(doc.text, st, -1);
}

void RichTextBoxImpl::restyleSelection(const std::function<void(CharFormat&)>& change) {
  int s = selStart(), e = selEnd();
  if (e <= s) {
    // Nothing selected: the change applies to what is typed next here.
    CharFormat f = styles.format(insertionStyle());
    change(f);
    caretStyle = styles.styleFor(f);
    caretStylePos = s;
    // The empty document keeps the choice even after caretStyle is dropped.
    if (length() == 0) emptyStyle = caretStyle;
    return;
  }
  QByteArray before = stylesOf(s, e - s);
  // Maps old style to new, with -1 for not seen yet, so change runs once for each distinct style
  // and not for each character.
  int lut[256];
  std::fill(std::begin(lut), std::end(lut), -1);
  QByteArray after = before;
  char* p = after.data();
  for (qsizetype i = 0; i < after.size(); ++i) {
    int old = uchar(p[i]);
    if (lut[old] < 0) {
      CharFormat f = styles.format(old);
      change(f);
      lut[old] = styles.styleFor(f);
    }
    p[i] = char(lut[old]);
  }
  // Nothing looks different, so there is no undo step and no Change event.
  if (after == before) return;
  applyStyles(s, after);
  // The component records only the token; onModified finds the saved bytes by it on undo and redo.
  if (send(SB::SCI_GETUNDOCOLLECTION)) {
    int token = nextToken++;
    formatSteps[token] = FormatStep{s, std::move(before), std::move(after)};
    send(SB::SCI_ADDUNDOACTION, token, 0);
  }
  changed = true;
  flush();
}

QByteArray RichTextBoxImpl::rtfOf(int start, int end) const {
  int len = std::max(0, end - start);
  QByteArray st = stylesOf(start, len);
  QByteArray copy = bytes(start, len);
  // The lambda's return type is spelled out because it would otherwise return a copy of the format
  // on each call. An empty range passes the insertion style, so its format is not lost.
  return writeRtf(copy.constData(), st.constData(), len, [this](int s) -> const CharFormat& { return styles.format(s); },
                  leftIndent, len == 0 ? insertionStyle() : 0);
}

void RichTextBoxImpl::writeRtfOf(int start, int end, const std::function<void(const char*, size_t)>& sink) const {
  int len = std::max(0, end - start);
  QByteArray st = stylesOf(start, len);
  QByteArray copy = bytes(start, len);
  writeRtf(copy.constData(), st.constData(), len, [this](int s) -> const CharFormat& { return styles.format(s); },
           leftIndent, len == 0 ? insertionStyle() : 0, sink);
}

void RichTextBoxImpl::setLeftMargin() {
  // Rounds up at 15 twips to the pixel: 20 twips give 34 / 15 = 2 pixels.
  int px = leftIndent > 0 ? (leftIndent + 14) / 15 : 0;
  send(SB::SCI_SETMARGINLEFT, 0, 2 + px);
}

void RichTextBoxImpl::setupKeys() {
  // The keys of a rich edit control, nothing of a programmer's editor.
  send(SB::SCI_CLEARALLCMDKEYS);
  // The component takes the key in the low 16 bits and the modifiers above them.
  auto bind = [this](int key, int mods, int cmd) { send(SB::SCI_ASSIGNCMDKEY, key | (mods << 16), cmd); };
  const int S = SB::SCMOD_SHIFT, C = SB::SCMOD_CTRL, A = SB::SCMOD_ALT;
  struct Move { int key, plain, extend, ctrl, ctrlExtend; } moves[] = {
      {SB::SCK_DOWN, SB::SCI_LINEDOWN, SB::SCI_LINEDOWNEXTEND, SB::SCI_PARADOWN, SB::SCI_PARADOWNEXTEND},
      {SB::SCK_UP, SB::SCI_LINEUP, SB::SCI_LINEUPEXTEND, SB::SCI_PARAUP, SB::SCI_PARAUPEXTEND},
      {SB::SCK_LEFT, SB::SCI_CHARLEFT, SB::SCI_CHARLEFTEXTEND, SB::SCI_WORDLEFT, SB::SCI_WORDLEFTEXTEND},
      {SB::SCK_RIGHT, SB::SCI_CHARRIGHT, SB::SCI_CHARRIGHTEXTEND, SB::SCI_WORDRIGHT, SB::SCI_WORDRIGHTEXTEND},
      {SB::SCK_HOME, SB::SCI_HOME, SB::SCI_HOMEEXTEND, SB::SCI_DOCUMENTSTART, SB::SCI_DOCUMENTSTARTEXTEND},
      {SB::SCK_END, SB::SCI_LINEEND, SB::SCI_LINEENDEXTEND, SB::SCI_DOCUMENTEND, SB::SCI_DOCUMENTENDEXTEND},
      {SB::SCK_PRIOR, SB::SCI_PAGEUP, SB::SCI_PAGEUPEXTEND, SB::SCI_PAGEUP, SB::SCI_PAGEUPEXTEND},
      {SB::SCK_NEXT, SB::SCI_PAGEDOWN, SB::SCI_PAGEDOWNEXTEND, SB::SCI_PAGEDOWN, SB::SCI_PAGEDOWNEXTEND},
  };
  for (const Move& m : moves) {
    bind(m.key, 0, m.plain);
    bind(m.key, S, m.extend);
    bind(m.key, C, m.ctrl);
    bind(m.key, C | S, m.ctrlExtend);
  }
  bind(SB::SCK_DELETE, 0, SB::SCI_CLEAR);
  bind(SB::SCK_DELETE, C, SB::SCI_DELWORDRIGHT);
  bind(SB::SCK_BACK, 0, SB::SCI_DELETEBACK);
  bind(SB::SCK_BACK, S, SB::SCI_DELETEBACK);
  bind(SB::SCK_BACK, C, SB::SCI_DELWORDLEFT);
  bind(SB::SCK_BACK, A, SB::SCI_UNDO);
  bind(SB::SCK_INSERT, 0, SB::SCI_EDITTOGGLEOVERTYPE);
  bind(SB::SCK_ESCAPE, 0, SB::SCI_CANCEL);
  bind(SB::SCK_RETURN, 0, SB::SCI_NEWLINE);
  bind(SB::SCK_RETURN, S, SB::SCI_NEWLINE);
  bind(SB::SCK_TAB, 0, SB::SCI_TAB);
  // Cut, copy and paste keys have no binding here; RichTextView::keyPressEvent sends them to the
  // control's own commands.
  bind('Z', C, SB::SCI_UNDO);
  bind('Y', C, SB::SCI_REDO);
  bind('A', C, SB::SCI_SELECTALL);
}


}  // namespace qv
