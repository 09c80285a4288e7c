// SPDX-License-Identifier: MIT
#include "ZipBuffer.h"

#include <algorithm>
#include <cstring>

namespace zbornik {

namespace {

ZipBuffer &bufferOf(voidpf stream)
{
    return *static_cast<ZipBuffer *>(stream);
}

voidpf ZCALLBACK openBuffer(voidpf opaque, const void *, int mode)
{
    ZipBuffer &buffer = bufferOf(opaque);
    if ((mode & ZLIB_FILEFUNC_MODE_CREATE) != 0)
        buffer.bytes.clear();
    buffer.at = 0;
    buffer.failed = false;
    return opaque;
}

uLong ZCALLBACK readBuffer(voidpf, voidpf stream, void *out, uLong size)
{
    ZipBuffer &buffer = bufferOf(stream);
    const qint64 got = std::clamp<qint64>(buffer.bytes.size() - buffer.at, 0, qint64(size));
    std::memcpy(out, buffer.bytes.constData() + buffer.at, std::size_t(got));
    buffer.at += got;
    return uLong(got);
}

uLong ZCALLBACK writeBuffer(voidpf, voidpf stream, const void *in, uLong size)
{
    ZipBuffer &buffer = bufferOf(stream);
    const char *bytes = static_cast<const char *>(in);
    // What lies inside the bytes is overwritten, the rest appended (the common case, and the one
    // that lets the array grow by its own steps).
    const qint64 inside = std::min<qint64>(buffer.bytes.size() - buffer.at, qint64(size));
    if (inside > 0)
        std::memcpy(buffer.bytes.data() + buffer.at, bytes, std::size_t(inside));
    const qint64 past = std::max<qint64>(inside, 0);
    buffer.bytes.append(bytes + past, qsizetype(qint64(size) - past));
    buffer.at += qint64(size);
    return size;
}

ZPOS64_T ZCALLBACK tellBuffer(voidpf, voidpf stream)
{
    return ZPOS64_T(bufferOf(stream).at);
}

long ZCALLBACK seekBuffer(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    ZipBuffer &buffer = bufferOf(stream);
    const qint64 size = buffer.bytes.size();
    qint64 from = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: from = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: from = buffer.at; break;
    case ZLIB_FILEFUNC_SEEK_END: from = size; break;
    default: buffer.failed = true; return -1;
    }
    // A hostile directory may name any offset: one outside the bytes is refused, not clamped.
    if (offset > ZPOS64_T(size - from)) {
        buffer.failed = true;
        return -1;
    }
    buffer.at = from + qint64(offset);
    return 0;
}

int ZCALLBACK closeBuffer(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorOfBuffer(voidpf, voidpf stream)
{
    return bufferOf(stream).failed ? 1 : 0;
}

} // namespace

zlib_filefunc64_def zipBufferFunctions(ZipBuffer *buffer)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openBuffer;
    functions.zread_file = readBuffer;
    functions.zwrite_file = writeBuffer;
    functions.ztell64_file = tellBuffer;
    functions.zseek64_file = seekBuffer;
    functions.zclose_file = closeBuffer;
    functions.zerror_file = errorOfBuffer;
    functions.opaque = buffer;
    return functions;
}

ZipReader::ZipReader(QByteArrayView bytes)
{
    m_buffer.bytes = QByteArray::fromRawData(bytes.constData(), bytes.size());
    zlib_filefunc64_def functions = zipBufferFunctions(&m_buffer);
    m_zip = unzOpen2_64("", &functions);
}

ZipReader::~ZipReader()
{
    if (m_zip != nullptr)
        unzClose(m_zip);
}

bool ZipReader::has(const QString &name)
{
    return m_zip != nullptr && unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK;
}

QByteArray ZipReader::part(const QString &name, qint64 limit, Part *status)
{
    *status = Part::Missing;
    if (!has(name) || unzOpenCurrentFile(m_zip) != UNZ_OK)
        return {};
    unz_file_info64 info{};
    QByteArray bytes;
    const bool sized = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (sized)
        bytes.reserve(qsizetype(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(limit))));
    char piece[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(m_zip, piece, sizeof piece)) > 0) {
        if (bytes.size() + got > limit) {
            unzCloseCurrentFile(m_zip);
            *status = Part::TooLarge;
            return {};
        }
        bytes.append(piece, got);
    }
    // The CRC is checked as the part is closed, once the whole of it has been inflated: minizip
    // checks it only when the part gave as many bytes as its size says, and a deflated stream that
    // ends early ends the reading as if the part were whole.
    const int closed = unzCloseCurrentFile(m_zip);
    if (got < 0 || closed != UNZ_OK || !sized || ZPOS64_T(bytes.size()) != info.uncompressed_size) {
        *status = Part::Broken;
        return {};
    }
    *status = Part::Read;
    return bytes;
}

} // namespace zbornik
