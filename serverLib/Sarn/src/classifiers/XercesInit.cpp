/*
 * Counts the working guards under one mutex: the library starts when the count leaves zero and
 * ends when it returns there. A failed start leaves the count at zero and the reason in the guard,
 * so the next guard tries again.
 */
#include "classifiers/XercesInit.h"

#include "classifiers/XmlText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

namespace sarn::detail {

namespace {

std::mutex& initLock() {
    static std::mutex lock;
    return lock;
}

unsigned users = 0;

}  // namespace

XercesInit::XercesInit() {
    std::lock_guard<std::mutex> guard(initLock());
    if (users == 0) {
        try {
            xercesc::XMLPlatformUtils::Initialize();
        } catch (const xercesc::XMLException& exception) {
            error_ = xmlToUtf8(exception.getMessage());
            return;
        } catch (...) {
            error_ = "Xerces-C initialisation failed";
            return;
        }
    }
    ++users;
    ok_ = true;
}

XercesInit::~XercesInit() {
    // A guard whose start failed was never counted, so it must not lower the count.
    if (!ok_)
        return;
    std::lock_guard<std::mutex> guard(initLock());
    if (--users == 0)
        xercesc::XMLPlatformUtils::Terminate();
}

}  // namespace sarn::detail
