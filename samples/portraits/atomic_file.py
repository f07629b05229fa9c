"""Writing a file so that no reader ever sees half of it: through a temporary file in the same
folder, renamed over the old one; an interrupted run leaves the old file as it was."""

import os
import tempfile


def write_atomically(path, data):
    handle, temporary = tempfile.mkstemp(prefix=".tmp-", dir=os.path.dirname(os.path.abspath(path)))
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
