/*
 * Turns a HandOffProblem into one user message in English, French or German. Each language has a
 * ProblemTexts table holding message frames with %1 and %2 and the reason phrases that fill them.
 * filled does the substitution and can nest a reason that carries the OS text inside a folder
 * frame. A temporary-folder problem is reported first; only when the folder check is None do the
 * file kind and errno choose the frame and the reason.
 */
#include "plugin/handoffproblem.h"

#include <cerrno>
#include <cstring>

#include "plugin/editions.h"

namespace {

// The three tables below fill this struct by position, so their initializer order must follow the
// field order exactly.
struct ProblemTexts
{
    const char* file;         // %1 the transfer file, %2 the reason
    const char* settings;     // %1 the settings file, %2 the reason
    const char* folder;       // %1 the folder, %2 the reason
    const char* folderInWay;  // EISDIR
    const char* permission;   // EPERM, EACCES
    const char* diskFull;     // ENOSPC, EDQUOT
    const char* writeFailed;  // no reason from the OS
    const char* symbolicLink;
    const char* notAFolder;
    const char* otherOwner;
    const char* openToOthers;
    const char* cannotCreate; // %1 the OS's reason
    const char* cannotExamine;
    const char* othersLinkAbove;
    const char* noHomeFolder; // a whole message
};

const ProblemTexts kGermanProblems{
    "Die Übertragungsdatei %1 konnte nicht geschrieben werden: %2. Das Programm wird nicht gestartet.",
    "Die Einstellungsdatei %1 konnte nicht geschrieben werden: %2. Das Programm wird nicht gestartet.",
    "Der temporäre Ordner %1 kann nicht verwendet werden: %2. Das Programm wird nicht gestartet.",
    "an ihrer Stelle liegt ein Ordner",
    "keine Berechtigung (die Datei gehört einem anderen Benutzer, oder der Ordner ist schreibgeschützt)",
    "der Datenträger ist voll",
    "Schreibfehler",
    "er ist eine symbolische Verknüpfung",
    "an seiner Stelle liegt eine Datei",
    "er gehört einem anderen Benutzer",
    "andere Benutzer haben Zugriff darauf",
    "er konnte nicht angelegt werden (%1)",
    "er konnte nicht geprüft werden (%1)",
    "der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers",
    "Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die Benutzerdatenbank nennt einen "
    "Persönlichen Ordner. Das Programm wird nicht gestartet.",
};

const ProblemTexts kEnglishProblems{
    "The transfer file %1 could not be written: %2. The program is not started.",
    "The settings file %1 could not be written: %2. The program is not started.",
    "The temporary folder %1 cannot be used: %2. The program is not started.",
    "a folder is in its place",
    "no permission (the file belongs to another user, or the folder is write-protected)",
    "the disk is full",
    "write error",
    "it is a symbolic link",
    "a file is in its place",
    "it belongs to another user",
    "other users have access to it",
    "it could not be created (%1)",
    "it could not be checked (%1)",
    "the folder above it is another user's symbolic link",
    "The temporary folder cannot be determined: neither HOME nor the user database names a home folder. "
    "The program is not started.",
};

const ProblemTexts kFrenchProblems{
    "Le fichier de transfert %1 n'a pas pu être écrit : %2. Le programme n'est pas lancé.",
    "Le fichier de paramètres %1 n'a pas pu être écrit : %2. Le programme n'est pas lancé.",
    "Le dossier temporaire %1 ne peut pas être utilisé : %2. Le programme n'est pas lancé.",
    "un dossier se trouve à sa place",
    "pas d'autorisation (le fichier appartient à un autre utilisateur, ou le dossier est protégé en écriture)",
    "le disque est plein",
    "erreur d'écriture",
    "c'est un lien symbolique",
    "un fichier se trouve à sa place",
    "il appartient à un autre utilisateur",
    "d'autres utilisateurs y ont accès",
    "il n'a pas pu être créé (%1)",
    "il n'a pas pu être vérifié (%1)",
    "le dossier au-dessus est un lien symbolique d'un autre utilisateur",
    "Le dossier temporaire ne peut pas être déterminé : ni HOME ni la base des utilisateurs n'indique de "
    "dossier personnel. Le programme n'est pas lancé.",
};

// text with every "%1" replaced by first and every "%2" by second.
std::string filled(const char* text, const std::string& first, const std::string& second = std::string())
{
    // Replacements are appended and not scanned again, so a path holding "%2" stays as it is. A
    // '%' before any other character, or at the end of the text, is copied unchanged.
    std::string result;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            result += p[1] == '1' ? first : second;
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}

} // namespace

std::string HandOffProblemText(const HandOffProblem& problem, int language)
{
    // Any code other than 0 and 300, 200 included, selects German.
    const ProblemTexts& t = language == kLanguageEnglish  ? kEnglishProblems
                            : language == kLanguageFrench ? kFrenchProblems
                                                          : kGermanProblems;
    // Without an errno, the write-error phrase is used as the OS reason, both in the default case
    // below and inside the create and examine phrases.
    const std::string osReason = problem.error != 0 ? std::strerror(problem.error) : t.writeFailed;
    using zvos::FolderProblem;
    switch (problem.folder.problem) {
    case FolderProblem::None:
        break;
    case FolderProblem::CannotCreate:
        // Example, English, CannotCreate with errno EACCES for /home/u/.cache/zolvane: the reason
        // becomes "it could not be created (" plus strerror's text plus ")", and it goes after the
        // path in the folder frame.
        return filled(t.folder, problem.path, filled(t.cannotCreate, osReason));
    case FolderProblem::CannotExamine:
        return filled(t.folder, problem.path, filled(t.cannotExamine, osReason));
    case FolderProblem::SymbolicLink:
        return filled(t.folder, problem.path, t.symbolicLink);
    case FolderProblem::NotAFolder:
        return filled(t.folder, problem.path, t.notAFolder);
    case FolderProblem::OtherOwner:
        return filled(t.folder, problem.path, t.otherOwner);
    case FolderProblem::OpenToOthers:
        return filled(t.folder, problem.path, t.openToOthers);
    case FolderProblem::OthersLinkAbove:
        return filled(t.folder, problem.path, t.othersLinkAbove);
    // The path is empty for NoHomeFolder, so this message is complete on its own and takes no
    // arguments.
    case FolderProblem::NoHomeFolder:
        return t.noHomeFolder;
    }
    // Reached only when there is no folder problem: the file kind chooses the frame and errno
    // chooses the reason phrase.
    const char* header = problem.file == HandOffFile::Settings ? t.settings : t.file;
    switch (problem.error) {
    case EISDIR:
        return filled(header, problem.path, t.folderInWay);
    case EPERM:
    case EACCES:
        return filled(header, problem.path, t.permission);
    case ENOSPC:
    case EDQUOT:
        return filled(header, problem.path, t.diskFull);
    // Any other errno, and 0, takes the OS reason computed above: strerror's text or the
    // write-error phrase.
    default:
        return filled(header, problem.path, osReason);
    }
}
