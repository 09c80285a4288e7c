#include "FilePair.h"

#include <QSaveFile>

namespace zbornik {

namespace {

// The message for the operator when a file cannot be written.
QString cannotWrite(const QSaveFile &file)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileName(), file.errorString());
}

// Writes the new file beside the old one; nothing replaces the old one until commit.
bool writeAside(QSaveFile &file, QByteArrayView bytes)
{
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() &&
           file.flush();
}

} // namespace

// Both are written in full beside the old ones before either takes its place, so a full disk or
// a folder in the way leaves the old pair.
QString writeFilePair(const QString &hexPath, QByteArrayView hex, const QString &textPath, QByteArrayView text)
{
    QSaveFile hexFile(hexPath);
    // The image first: when it cannot be written, the text is left alone too.
    if (!writeAside(hexFile, hex))
        return cannotWrite(hexFile);
    QSaveFile textFile(textPath);
    if (!writeAside(textFile, text))
        return cannotWrite(textFile);
    if (!hexFile.commit())
        return cannotWrite(hexFile);
    if (!textFile.commit())
        return cannotWrite(textFile);
    return {};
}

} // namespace zbornik
