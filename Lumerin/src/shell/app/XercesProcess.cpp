/*
 * Starts Xerces-C on construction and ends it on destruction, but only when the start succeeded,
 * so that the counted calls stay paired.
 */
#include "app/XercesProcess.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdio>

XercesProcess::XercesProcess()
{
    try {
        xercesc::XMLPlatformUtils::Initialize();
        m_ready = true;
    } catch (const xercesc::XMLException&) {
        std::fprintf(stderr, "Lumerin: the XML parser could not be initialised.\n");
    }
}

XercesProcess::~XercesProcess()
{
    if (m_ready) {
        xercesc::XMLPlatformUtils::Terminate();
    }
}
