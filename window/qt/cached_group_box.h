#pragma once

#include <QGroupBox>
#include <QPixmap>
#include <QStyleOptionGroupBox>

namespace tramvelo {

// A group box that has the style draw its frame and title once, into a pixmap, and blits
// that pixmap afterwards. Every keystroke repaints a field and a result label, and with
// them the part of the group box beneath; the style draws a group box from a pixmap file
// with a tiled border and measures and shapes the title every time, which made that
// repaint the dearest step of a keystroke. The picture is drawn again whenever the style's
// input for it changes (title, state, size, palette, font, style, pixel ratio).
// The picture includes the box's background, so it is opaque: a repaint copies pixels
// instead of blending them, and the toolkit no longer fills the background first. Looks
// the same as QGroupBox with autoFillBackground; only for boxes that are not checkable.
class CachedGroupBox : public QGroupBox {
public:
    CachedGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPixmap cache_;
    QString cachedTitle_;
    QStyle::State cachedState_;
};

} // namespace tramvelo
