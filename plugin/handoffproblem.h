#pragma once

// Hand-off failures of the menu command and the message that tells the user about them.

#include <string>

#include "platform/tempfolder/tempfolder.h"

enum class HandOffFile { Transfer, Settings };

// Why a hand-off file was not written.
struct HandOffProblem
{
    HandOffFile file = HandOffFile::Transfer;
    std::string path;         // the file, or the temporary folder that cannot be used
    zvos::FolderCheck folder; // set when the temporary folder is the cause
    int error = 0;            // errno of the failed step on the file (0 when the OS gave none)
    bool set = false;
};

// The message for a problem, in the language of the plug-in's language code (0 English, 300
// French, any other German). Names the file or folder and the reason.
std::string HandOffProblemText(const HandOffProblem& problem, int language);
