"""The arguments of a desktop entry's Exec line, one a line, split as a launcher splits them.

    desktop_exec.py ENTRY

Follows the desktop entry format: the value's string escapes first (\\s \\n \\t \\r \\\\), then
the quoting of arguments (double quotes, inside which \\" \\` \\$ \\\\ stand for the character).
A field code other than %% is refused: the entry is started without files or URLs, so one
would be dropped, and an entry of qa98 has no use for any.
"""

import sys

STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def exec_value(path):
    section = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.rstrip("\n")
            if line.startswith("["):
                section = line
            elif section == "[Desktop Entry]" and line.startswith("Exec="):
                return line[len("Exec="):]
    raise ValueError("no Exec key in [Desktop Entry]")


def unescape_string(value):
    text, index = [], 0
    while index < len(value):
        if value[index] == "\\" and index + 1 < len(value) and value[index + 1] in STRING_ESCAPES:
            text.append(STRING_ESCAPES[value[index + 1]])
            index += 2
        else:
            text.append(value[index])
            index += 1
    return "".join(text)


def split_arguments(command):
    arguments, current, quoted, started, index = [], [], False, False, 0
    while index < len(command):
        character = command[index]
        if quoted:
            if character == "\\" and index + 1 < len(command) and command[index + 1] in '"`$\\':
                current.append(command[index + 1])
                index += 1
            elif character == '"':
                quoted = False
            elif character == "%" and command[index + 1:index + 2] == "%":
                current.append("%")
                index += 1
            else:
                current.append(character)
        elif character == '"':
            quoted, started = True, True
        elif character == " ":
            if started:
                arguments.append("".join(current))
            current, started = [], False
        elif character == "%":
            if command[index + 1:index + 2] != "%":
                raise ValueError(f"field code %{command[index + 1:index + 2]} in {command!r}")
            current.append("%")
            started = True
            index += 1
        else:
            current.append(character)
            started = True
        index += 1
    if quoted:
        raise ValueError(f"unclosed quote in {command!r}")
    if started:
        arguments.append("".join(current))
    return arguments


def main():
    try:
        arguments = split_arguments(unescape_string(exec_value(sys.argv[1])))
    except (OSError, ValueError) as problem:
        print(problem)
        return 1
    for argument in arguments:
        print(argument)
    return 0


if __name__ == "__main__":
    sys.exit(main())
