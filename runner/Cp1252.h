#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmor::runner {

// The Windows 8-bit code page in which scripts written on Windows are stored. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the
// same number, as Windows does, so that every byte survives a load and a save.
QString DecodeCp1252(const QByteArray& bytes);

// nullopt when the text holds a character the code page cannot store.
std::optional<QByteArray> EncodeCp1252(const QString& text);

}  // namespace velmor::runner
