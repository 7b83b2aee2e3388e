#pragma once

#include <QLabel>

/// A label of the window sizes itself to its text, as the design's labels do. The description's
/// sizes are those of its texts in one rendering of the window's font; another machine's hinting
/// draws them a pixel or two wider, and a fixed box would cut their last letter off.
inline void SizeToText(QLabel& label) {
    label.resize(label.sizeHint());
}
