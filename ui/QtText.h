#pragma once

#include <QString>
#include <string>
#include <string_view>

// Between the program's std::u16string texts and Qt's QString, for the window's code.

/// The window's texts are UTF-16 on both sides; these only change the container.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16String(const QString& text) {
    return text.toStdU16String();
}
