"""Starts the Zolvane program on the drawing that Zolvane.py has handed over."""

import os
import subprocess

# Written by the plug-in installer: the program, followed by " /cut".
PROGRAM = 'C:\Program Files (x86)\Zolvane\Zolvane.exe'

CUT_SWITCH = " /cut"


class StartError(Exception):
    pass


def program_path(value=PROGRAM):
    """The program of the value: without a final " /cut", the whole value."""
    if value.endswith(CUT_SWITCH):
        return value[:-len(CUT_SWITCH)]
    return value


def start(value=PROGRAM):
    """Starts the program with /cut in a session of its own and does not wait for it."""
    program = program_path(value)
    if not os.path.isfile(program) or not os.access(program, os.X_OK):
        raise StartError("Zolvane wurde nicht gefunden: %s" % program)
    try:
        subprocess.Popen(
            [program, "/cut"],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            close_fds=True,
            start_new_session=True,
        )
    except OSError as error:
        raise StartError("Zolvane konnte nicht gestartet werden: %s" % error)
