/*
 * Builds the Firebase options from environment variables, with a built-in default for each one
 * that is unset or empty.
 */
#include "tessarine/util/FirebaseOptions.h"

namespace tessarine {
namespace {

QString setting(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

FirebaseOptions FirebaseOptions::current()
{
    // The values are matched to the fields by position and are all QStrings, so a swapped pair
    // could go unnoticed by the compiler.
    return {
        setting("TESSARINE_FIREBASE_APIKEY", "tessarine-desktop-no-key"),
        setting("TESSARINE_FIREBASE_APPID", "1:000000000000:desktop:tessarine"),
        setting("TESSARINE_FIREBASE_MESSAGINGSENDERID", "000000000000"),
        setting("TESSARINE_FIREBASE_PROJECTID", "tessarine-app"),
        setting("TESSARINE_FIREBASE_AUTHDOMAIN", "tessarine-app.firebaseapp.com"),
        setting("TESSARINE_FIREBASE_STORAGEBUCKET", "tessarine-app.appspot.com"),
        setting("TESSARINE_FIREBASE_MEASUREMENTID", "G-TESSARINE"),
    };
}

} // namespace tessarine
