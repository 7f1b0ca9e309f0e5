#pragma once

#include <QString>

namespace tessarine {

// The options record the application was registered with on Firebase. No
// Firebase service is used on the desktop; the values are kept so the
// record travels with the build, and nothing reads them yet.
struct FirebaseOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    QString measurementId;

    // The record of this build; each value can be overridden from the
    // environment as TESSARINE_FIREBASE_<NAME> (for example
    // TESSARINE_FIREBASE_PROJECTID).
    static FirebaseOptions current();
};

} // namespace tessarine
