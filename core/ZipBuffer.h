// SPDX-License-Identifier: MIT
// A zip held in memory, for Debian's minizip: its file functions over a QByteArray, so an ODS or
// XLSX is read and written as bytes with no file of its own. minizip does the zip, zlib the
// deflating and inflating; nothing here knows what a zip holds.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <minizip/unzip.h>

namespace zbornik {

// The bytes minizip works in and its place in them.
struct ZipBuffer
{
    QByteArray bytes;
    qint64 at = 0;
    bool failed = false; // a seek out of the bytes: minizip asks through its error function
};

// minizip's file functions over `buffer`, for unzOpen2_64 and zipOpen2_64 (which pass on a name
// these do not read): opened to read, the buffer is read from its start; opened to create, it is
// emptied first. Writing past the end makes the buffer longer; writing inside it overwrites, as
// minizip does when it comes back to put a part's sizes into its header.
zlib_filefunc64_def zipBufferFunctions(ZipBuffer *buffer);

// A zip in memory opened to read its parts by name.
class ZipReader
{
public:
    enum class Part { Read, Missing, TooLarge, Broken };

    // The bytes are read where they are, not copied: they must outlive the reader.
    explicit ZipReader(QByteArrayView bytes);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // False when the bytes are no zip: cut short, or without the directory at their end.
    bool isOpen() const { return m_zip != nullptr; }

    // Whether the zip holds a part of exactly that name (case kept).
    bool has(const QString &name);

    // The part inflated whole and its CRC checked, or empty with `*status` saying why not:
    // Missing when it is not there or cannot be opened, TooLarge past `limit` bytes (counted as
    // they are inflated: the size the zip gives is its writer's word only), Broken when it does
    // not inflate to the size the zip gives or its CRC is wrong.
    QByteArray part(const QString &name, qint64 limit, Part *status);

private:
    ZipBuffer m_buffer;
    unzFile m_zip = nullptr;
};

} // namespace zbornik
