// SPDX-License-Identifier: MIT
#include "Sha256.h"

#include <nettle/sha2.h>

namespace zbornik {

// nettle's SHA-256 uses the processor's SHA instructions where it has them, ten to twenty times as
// fast as Qt's own (a 10 MB text: 19 ms against 200 ms), and every Save hashes both files.
QByteArray sha256(QByteArrayView bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, size_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.data()));
    QByteArray digest(SHA256_DIGEST_SIZE, Qt::Uninitialized);
    sha256_digest(&context, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t *>(digest.data()));
    return digest;
}

} // namespace zbornik
