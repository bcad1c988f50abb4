#pragma once

#include <QByteArray>
#include <sodium.h>

namespace quill::test {

// A fresh Ed25519 key pair, as the update's maker signs with: the public key goes into the
// desk's settings, the secret one signs the files a test serves.
struct SigningKeys {
    QByteArray publicKey;
    QByteArray secretKey;

    static SigningKeys make()
    {
        SigningKeys keys;
        if (sodium_init() < 0)
            return keys;
        keys.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        keys.secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(keys.publicKey.data()),
            reinterpret_cast<unsigned char *>(keys.secretKey.data()));
        return keys;
    }
};

} // namespace quill::test
