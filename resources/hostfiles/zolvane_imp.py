"""Starts the Zolvane program on the drawing that Zolvane.py has handed over."""

import os

# Written by the plug-in installer: the program, followed by " /cut".
PROGRAM = 'C:\\Program Files (x86)\\Zolvane\\Zolvane.exe'

CUT_SWITCH = " /cut"


class StartError(Exception):
    """The program (first argument) cannot be started; the second says why: an OSError or a
    text."""


def program_path(value=PROGRAM):
    """The program of the value: without a final " /cut", the whole value."""
    if value.endswith(CUT_SWITCH):
        return value[:-len(CUT_SWITCH)]
    return value


def working_folders(environ=os.environ):
    """Where the program works, best first: the folder of the drawing when Inkscape names it
    (DOCUMENT_PATH, empty for a drawing never saved), then the user's home folder. Inkscape runs
    the extension in its own extension folder, which is no place for the user's jobs."""
    document = environ.get("DOCUMENT_PATH") or ""
    folders = [os.path.dirname(document)] if os.path.isabs(document) else []
    return folders + [os.path.expanduser("~")]


def start(value=PROGRAM):
    """Starts the program with /cut in a session of its own, in the first of working_folders()
    it can enter, and does not wait for it."""
    program = program_path(value)
    if not os.path.isfile(program) or not os.access(program, os.X_OK):
        raise StartError(program, "das Programm wurde nicht gefunden")
    program_file = os.path.abspath(program)
    # Spawned without a process object: nothing waits for it, and nothing warns about that
    # (inkex turns on Python's resource warnings). Standard output is Inkscape's pipe and must
    # not stay open in the program.
    devnull = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_RDWR, 0) for fd in (0, 1, 2)]
    # posix_spawn takes no folder: the extension steps into it for the spawn and back.
    back = None
    try:
        back = os.open(".", os.O_PATH | os.O_DIRECTORY)
        for folder in working_folders():
            try:
                os.chdir(folder)
                break
            except OSError:
                pass
        os.posix_spawn(program_file, [program, "/cut"], os.environ, file_actions=devnull, setsid=True)
    except OSError as error:
        raise StartError(program, error)
    finally:
        if back is not None:
            os.fchdir(back)
            os.close(back)
