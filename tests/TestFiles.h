// SPDX-License-Identifier: MIT
// Small file helpers the tests share: exact bytes in, exact bytes out.
#pragma once

#include <algorithm>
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

// The character table's rules, written out here alone, so that a test never checks the program
// against itself: letters, digits and the punctuation up to "?" are themselves; "]" and "^" sit
// one code lower; "[" and "_" are themselves; every other character has no code of its own.
inline bool hasCode(unsigned char c)
{
    return (c >= 0x20 && c <= 0x3F) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '[' ||
           c == ']' || c == '^' || c == '_';
}

// The game's memory for a content by those rules: a character without a code repeats the byte
// before it (a space before the first); past the content, spaces.
inline QByteArray imageOf(const QByteArray &content)
{
    constexpr qsizetype imageSize = 32768;
    QByteArray image(imageSize, ' ');
    unsigned char carried = ' ';
    for (qsizetype p = 0; p < std::min(content.size(), imageSize); ++p) {
        const auto c = static_cast<unsigned char>(content.at(p));
        if (c == ']')
            carried = 0x5C;
        else if (c == '^')
            carried = 0x5D;
        else if (hasCode(c))
            carried = c;
        image[p] = char(carried);
    }
    return image;
}

// The Intel HEX text of that memory as the game's programmer takes it: 16-byte data records
// from address 0, the standard checksum, the end record, CR LF after every line.
inline QByteArray hexOf(const QByteArray &content)
{
    const QByteArray image = imageOf(content);
    QByteArray hex;
    for (qsizetype address = 0; address < image.size(); address += 16) {
        QByteArray record;
        record += char(16);
        record += char(address >> 8);
        record += char(address & 0xFF);
        record += char(0);
        record += image.mid(address, 16);
        unsigned sum = 0;
        for (char byte : std::as_const(record))
            sum += static_cast<unsigned char>(byte);
        record += char((0x100 - (sum & 0xFF)) & 0xFF);
        hex += ':' + record.toHex().toUpper() + "\r\n";
    }
    return hex + ":00000001FF\r\n";
}

// What an EPROM programmer shows for a 32 KB buffer, written out here alone: every byte added
// up modulo 65,536, and the CRC-32 of zlib bit by bit with no table (the reflected polynomial
// 0xEDB88320, the register starting as all ones and inverted at the end); both as the programmer
// shows them, upper-case hex digits.
inline QByteArray byteSumText(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return QByteArray::number(sum % 65536, 16).toUpper().rightJustified(4, '0');
}

inline QByteArray crc32Text(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
    }
    return QByteArray::number(~crc, 16).toUpper().rightJustified(8, '0');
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
