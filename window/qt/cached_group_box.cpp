#include "window/qt/cached_group_box.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace tramvelo {

CachedGroupBox::CachedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CachedGroupBox::paintEvent(QPaintEvent*) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.deviceIndependentSize() != QSizeF(size()) ||
        cache_.devicePixelRatio() != ratio || cachedTitle_ != option.text ||
        cachedState_ != option.state) {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // What a painter on the widget itself starts with, on the background the toolkit
        // would otherwise have filled in.
        QPainter p(&pixmap);
        p.fillRect(rect(), palette().brush(backgroundRole()));
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.setBrush(palette().brush(backgroundRole()));
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
        p.end();
        cache_ = std::move(pixmap);
        cachedTitle_ = option.text;
        cachedState_ = option.state;
    }
    QPainter(this).drawPixmap(0, 0, cache_);
}

void CachedGroupBox::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        cache_ = QPixmap();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

} // namespace tramvelo
