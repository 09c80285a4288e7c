// Small file helpers the tests share: exact bytes in, exact bytes out.
#pragma once

#include "HexImage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace testfiles {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Use with QVERIFY(writeFile(...)), so that a fixture that could not be written stops the test.
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The 32 KB an Intel HEX file of 16-byte data records describes, read without the program's code.
inline QByteArray imageFromHex(const QByteArray &hex)
{
    QByteArray image;
    for (const QByteArray &line : hex.split('\n')) {
        if (line.startsWith(":10"))
            image += QByteArray::fromHex(line.mid(9, 32));
    }
    return image;
}

inline QByteArray imageOf(const QByteArray &content)
{
    const zbornik::Image image =
        zbornik::mapImage(std::string_view(content.constData(), std::size_t(content.size())));
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

inline QByteArray hexOf(const QByteArray &content)
{
    const std::string hex =
        zbornik::compileImage(std::string_view(content.constData(), std::size_t(content.size())));
    return QByteArray(hex.data(), qsizetype(hex.size()));
}

// A fresh folder made the current one for as long as it lives, as the program's files are
// written into the current folder.
class ScratchCurrentDir
{
public:
    ScratchCurrentDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScratchCurrentDir() { QDir::setCurrent(previous_); }
    ScratchCurrentDir(const ScratchCurrentDir &) = delete;
    ScratchCurrentDir &operator=(const ScratchCurrentDir &) = delete;

    bool isValid() const
    {
        return dir_.isValid() && QDir::currentPath() == QDir(dir_.path()).canonicalPath();
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace testfiles
