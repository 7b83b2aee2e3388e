#pragma once

#include <QKeyEvent>

// The keys that turn the window's pages from every control, which the window and the boxes it adds
// to its last page both hand on to the pages.

/// Ctrl+Tab or Ctrl+Shift+Tab: the next or the previous page, in a ring.
inline bool IsPageSwitchKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           key.modifiers().testFlag(Qt::ControlModifier);
}
