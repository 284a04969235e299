#!/usr/bin/env python3
"""Makes sigilward-cosave.html: the page's markup with its style and scripts written into it, and
a Content-Security-Policy that lets run exactly those (by their SHA-256) and requests nothing."""
import argparse
import base64
import hashlib
import re


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def inline(text, tag, path):
    # Inside a <script> or <style> element only its own end tag, or a comment opener that a
    # parser would take for one, could end it early; none of our sources holds one.
    if re.search(r"</%s|<!--" % tag, text, re.IGNORECASE):
        raise SystemExit(f"{path} holds '</{tag}' or '<!--', which would end its element early")
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--script", action="append", required=True, help="in the order they run")
    parser.add_argument("--version", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as source:
            return source.read()

    style = inline(read(arguments.style), "style", arguments.style)
    scripts = [inline(read(path), "script", path) for path in arguments.script]
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(digest(s) for s in scripts) + " 'wasm-unsafe-eval'",
        "style-src " + digest(style),
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = read(arguments.page)
    for name, text in {
        "{{policy}}": policy,
        "{{style}}": "<style>" + style + "</style>",
        "{{scripts}}": "\n".join("<script>" + s + "</script>" for s in scripts),
        "{{version}}": arguments.version,
    }.items():
        if page.count(name) != 1:
            raise SystemExit(f"{arguments.page} must hold {name} once")
        page = page.replace(name, text)
    with open(arguments.output, "w", encoding="utf-8", newline="\n") as out:
        out.write(page)


if __name__ == "__main__":
    main()
