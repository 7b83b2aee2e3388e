#pragma once

#include <QEvent>
#include <QLabel>

// The window's labels size themselves to their text, so that another machine's font rendering
// cannot cut them off; TForm1's controls use it.

/// A label of the window sizes itself to its text, as the design's labels do. The description's
/// sizes are those of its texts in one rendering of the window's font; another machine's hinting
/// draws them a pixel or two wider, and a fixed box would cut their last letter off.
inline void SizeToText(QLabel& label) {
    label.resize(label.sizeHint());
}

/// Sizes each label it watches to its text whenever the label is shown. With the sizing of a
/// shown label whose text changes, start-up measures the labels of the first page only.
class SizedWhenShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* label = qobject_cast<QLabel*>(watched); label && event->type() == QEvent::Show) {
            SizeToText(*label);
        }
        return false;
    }
};
