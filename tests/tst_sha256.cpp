// SPDX-License-Identifier: MIT
// The files' hash: the published SHA-256 test vectors, and Qt's own SHA-256 as a second opinion
// at every length around the hash's 64-byte blocks and at the sizes the files have.

#include "Sha256.h"

#include <QCryptographicHash>
#include <QTest>

class Sha256Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vectors_data();
    void vectors();
    void asQtHashes_data();
    void asQtHashes();
};

void Sha256Test::vectors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray()
                           << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                << QByteArray(
                                       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                 << QByteArray(
                                        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

void Sha256Test::vectors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, digest);
    QCOMPARE(zbornik::sha256(bytes).toHex(), digest);
}

void Sha256Test::asQtHashes_data()
{
    QTest::addColumn<int>("size");
    // Lengths straddle SHA-256 padding, which appends one 0x80 byte and an 8-byte length: 55 + 1 +
    // 8 = 64 still fits one block while 56 needs two, and 119 and 120 split two blocks from three
    // the same way; 63, 64 and 65 straddle a block's end.
    for (int size : {1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 4095, 32768, 92173, (1 << 20) + 3})
        QTest::addRow("%d bytes", size) << size;
}

void Sha256Test::asQtHashes()
{
    QFETCH(int, size);
    // Left uninitialized because the loop below writes every byte before hashing.
    QByteArray bytes(size, Qt::Uninitialized);
    // The i / 251 term shifts the pattern every 251 bytes, so the bytes do not simply repeat every
    // 256.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xff);
    // Compares raw 32-byte digests, not hex text.
    QCOMPARE(zbornik::sha256(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

QTEST_APPLESS_MAIN(Sha256Test)
#include "tst_sha256.moc"
