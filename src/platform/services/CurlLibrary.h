#pragma once
// CurlLibrary: libcurl reached through dlopen on the first request rather than linked, so a run
// that never goes online never maps libcurl and its chain (TLS, Kerberos, LDAP, SSH). Only the
// few functions the HTTP client calls are looked up. Thread-safe.
#include <curl/curl.h>

struct CurlLibrary {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);

    /// Loaded and globally initialised on the first call; nullptr (and one log line) when the
    /// library or one of its functions is missing.
    static const CurlLibrary* get();
};
