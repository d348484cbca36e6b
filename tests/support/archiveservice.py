#!/usr/bin/python3
"""A fake of the literature archive's SOAP 1.1 service, for the tests.

Listens on 127.0.0.1 on a port the system picks and writes that port to the
file named by --port-file once it listens. POST /xws/RurLumivox answers the
seventeen operations from canned authors, works, periods, pages and
portraits, in several spellings a real service uses (typed records, SOAP
encoded arrays, multiRef with href, plain repeated results).

GET /mode/NAME sets how the following calls are answered, until changed:
  normal      the answers
  fault       a SOAP fault with HTTP 500, as SOAP 1.1 sends one
  http500     HTTP 500 with an HTML page, no SOAP
  truncated   the answer cut in half (with a Content-Length that fits)
  cutoff      the answer's headers promise more than is sent, then it closes
  wrongtypes  a number field holds a word
  wrongrecord a record of another type where one is asked for
  slow        the answer comes after 5 s
  pause       the answer comes after 0.5 s
GET /log gives the calls received, one a line: the operation and its
arguments as name=value, separated by tabs.
"""
import argparse
import http.server
import os
import socketserver
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

PATH = "/xws/RurLumivox"
ITEM_TYPES = {"getPeriods": "arcsvc_rurLumivox_Period"}
for name in ("getAllWorks", "getWorksByTitle", "getWorksByTitleStartFrom", "getWorksByAuthor",
             "getWorksByAuthorStartFrom"):
    ITEM_TYPES[name] = "arcsvc_rurLumivox_Work"
TYPES = "urn:RurLumivox-types"

PERIODS = [
    # id, name, start, end (not in start-year order: the client sorts)
    (3, "Det moderne gennembrud", 1870, 1890),
    (1, "Middelalderen", 1100, 1500),
    (2, "Romantikken", 1800, 1870),
]

AUTHORS = [
    # id, name, birth, death, period, img, facts
    (1, "Hans Christian Andersen", 1805, 1875, 2, "hca.jpg", "<p>Digter og <b>eventyrforfatter</b>.</p>"),
    (2, "Adam Oehlenschläger", 1779, 1850, 2, "oehl.jpg", "<p>Romantikkens digter.</p>"),
    (3, "null Anonym", 0, 0, 1, "anonym.jpg", "<p>Ukendt forfatter.</p>"),
    (4, "Herman Bang", 1857, 1912, 3, "bang.jpg", "<p>Forfatter.</p>"),
    (5, "Tom <b>Bold</b> & Co", 1900, 1950, 3, "o'hara.jpg\" onerror=\"x", "<p>Escaped?</p>"),
    (6, "Georg Brandes", 1842, 1927, 3, "brandes.jpg", "<p>Kritiker.</p>"),
]
for n in range(7, 31):
    AUTHORS.append((n, "Forfatter %02d" % n, 1800 + n, 1850 + n, 2, "f%02d.jpg" % n, "<p>Om forfatter %d.</p>" % n))

WORKS = [
    # id, title, author, pages
    (101, "Den lille havfrue", 1, 3),
    (102, "Kejserens nye klæder", 1, 2),
    (103, "Fyrtøjet", 1, 1),
    (201, "Guldhornene", 2, 2),
    (301, "Folkevise", 3, 1),
    (401, "Tine", 4, 2),
]
for n in range(1, 46):
    WORKS.append((500 + n, "Digt nr. %02d" % n, 6 + (n % 5), 1))


def page_text(work, number, pages, title):
    body = "<p>%s, side %d af %d.</p>" % (escape(title), number, pages)
    if work == 102 and number == 1:
        body += "<p>Et <i>skript</i>:</p><script>alert(1)</script>"
    return "<meta>før siden</meta><pb n='%d'/>%s" % (number, body)


class Service:
    def __init__(self):
        self.mode = "normal"
        self.log = []
        self.lock = threading.Lock()

    # ---- the operations ------------------------------------------------

    def author(self, a):
        return ("arcsvc_rurLumivox_Author", [
            ("img", "string", a[5]), ("authorID", "int", a[0]), ("name", "string", a[1]),
            ("facts", "string", a[6]), ("birthYear", "int", a[2]), ("deathYear", "int", a[3]),
            ("periodID", "int", a[4])])

    def work(self, w):
        author = self.find_author(w[2])
        return ("arcsvc_rurLumivox_Work", [
            ("numberOfPages", "int", w[3]), ("workID", "int", w[0]), ("title", "string", w[1]),
            ("authorID", "int", w[2]), ("authorName", "string", author[1])])

    def period(self, p):
        return ("arcsvc_rurLumivox_Period", [
            ("periodID", "int", p[0]), ("name", "string", p[1]), ("startYear", "int", p[2]),
            ("endYear", "int", p[3])])

    def page(self, w, number):
        pages = w[3]
        return ("arcsvc_rurLumivox_Page", [
            ("workID", "int", w[0]),
            ("nextPageNumber", "string", str(number + 1) if number < pages else ""),
            ("prevPageNumber", "string", str(number - 1) if number > 1 else ""),
            ("pageNumber", "string", str(number)), ("pdf", "string", ""),
            ("text", "string", page_text(w[0], number, pages, w[1]))])

    def find_author(self, ident):
        for a in AUTHORS:
            if a[0] == int(ident):
                return a
        raise KeyError("No author %s" % ident)

    def find_work(self, ident):
        for w in WORKS:
            if w[0] == int(ident):
                return w
        raise KeyError("No work %s" % ident)

    def find_period(self, ident):
        for p in PERIODS:
            if p[0] == int(ident):
                return p
        raise KeyError("No period %s" % ident)

    def answer(self, op, args):
        """(result, style): a record, or a list of records."""
        if op == "getAuthor":
            return self.author(self.find_author(args["authorId"])), "typed"
        if op == "getAuthors":
            return [self.author(a) for a in AUTHORS], "multiref"
        if op == "getAuthorsStartFrom":
            start, most = int(args["startFrom"]), int(args["maxNumberOfAuthors"])
            return [self.author(a) for a in AUTHORS[start:start + most]], "array"
        if op in ("getAuthorsByName", "getAuthorsByNameStartFrom"):
            text = args["nameStart"].lower()
            found = [a for a in AUTHORS if text in a[1].lower()]
            start, most = int(args.get("startFrom", 0)), int(args.get("maxNumberOfAuthors", 10**6))
            return [self.author(a) for a in found[start:start + most]], "array"
        if op == "getPeriod":
            return self.period(self.find_period(args["periodId"])), "plain"
        if op == "getPeriods":
            return [self.period(p) for p in PERIODS], "repeated"
        if op == "getWork":
            return self.work(self.find_work(args["workId"])), "typed"
        if op == "getAllWorks":
            return [self.work(w) for w in WORKS[:int(args["maxNumberOfWorks"])]], "array"
        if op in ("getWorksByTitle", "getWorksByTitleStartFrom"):
            text = args["titleStart"].lower()
            found = [w for w in WORKS if text in w[1].lower()]
            start, most = int(args.get("startFrom", 0)), int(args["maxNumberOfWorks"])
            return [self.work(w) for w in found[start:start + most]], "array"
        if op in ("getWorksByAuthor", "getWorksByAuthorStartFrom"):
            found = [w for w in WORKS if w[2] == int(args["authorId"])]
            start, most = int(args.get("startFrom", 0)), int(args["maxNumberOfWorks"])
            return [self.work(w) for w in found[start:start + most]], "multiref"
        if op == "getFirstPage":
            return self.page(self.find_work(args["workId"]), 1), "typed"
        if op == "getPage":
            w = self.find_work(args["workId"])
            number = int(args["pageNumber"])
            if not 1 <= number <= w[3]:
                raise KeyError("No page %s of work %s" % (args["pageNumber"], args["workId"]))
            return self.page(w, number), "multiref"
        if op == "getAuthorPortrait":
            a = self.find_author(args["authorId"])
            return ("arcsvc_rurLumivox_Portrait", [
                ("portraitID", "int", a[0]), ("portraitType", "string", "author"),
                ("text", "string", "<head>x</head><div><h1>%s</h1><p>Portræt.</p></div>" % escape(a[1]))]), "typed"
        if op == "getPeriodPortrait":
            p = self.find_period(args["periodId"])
            return ("arcsvc_rurLumivox_Portrait", [
                ("portraitID", "int", p[0]), ("portraitType", "string", "period"),
                ("text", "string", "<div><h1>%s</h1><p>Perioden %d-%d.</p></div>" % (escape(p[1]), p[2], p[3]))]), "typed"
        raise KeyError("Unknown operation %s" % op)

    # ---- writing the reply ------------------------------------------------

    def fields_xml(self, fields):
        out = ""
        for name, kind, value in fields:
            if self.mode == "wrongtypes" and kind == "int":
                value = "seventeen"
            out += '<%s xsi:type="xsd:%s">%s</%s>' % (name, kind, escape(str(value)), name)
        return out

    def record_xml(self, tag, record, typed=True, ident=None):
        type_name, fields = record
        if self.mode == "wrongrecord":
            type_name = "arcsvc_rurLumivox_Portrait" if type_name != "arcsvc_rurLumivox_Portrait" else "arcsvc_rurLumivox_Work"
        attrs = ' xsi:type="ns2:%s"' % type_name if typed else ""
        if ident is not None:
            attrs = ' id="%s"' % ident + attrs
        return "<%s%s>%s</%s>" % (tag, attrs, self.fields_xml(fields), tag)

    def envelope(self, op, result, style):
        head = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"'
                ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
                ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
                ' xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/"'
                ' xmlns:ns2="%s">'
                '<soapenv:Body soapenv:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">'
                '<ns1:%sResponse xmlns:ns1="RurLumivox">' % (TYPES, op))
        tail = "</ns1:%sResponse>" % op
        refs = ""
        if isinstance(result, list):
            type_name = result[0][0] if result else ITEM_TYPES.get(op, "anyType")
            if style == "repeated":
                inner = "".join(self.record_xml("return", r, typed=False) for r in result)
            else:
                items = ""
                for i, r in enumerate(result):
                    if style == "multiref":
                        items += '<item href="#id%d"/>' % i
                        refs += self.record_xml("multiRef", r, ident="id%d" % i)
                    else:
                        items += self.record_xml("item", r)
                inner = ('<return xsi:type="soapenc:Array" soapenc:arrayType="ns2:%s[%d]">%s</return>'
                         % (type_name, len(result), items))
        elif style == "multiref":
            inner = '<return href="#id0"/>'
            refs = self.record_xml("multiRef", result, ident="id0")
        else:
            inner = self.record_xml("return", result, typed=(style == "typed"))
        return head + inner + tail + refs + "</soapenv:Body></soapenv:Envelope>"

    def fault(self, reason):
        return ('<?xml version="1.0" encoding="UTF-8"?>'
                '<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/">'
                '<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>'
                '<faultstring>%s</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>'
                % escape(reason))


SERVICE = Service()


def local(tag):
    return tag.rsplit("}", 1)[-1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def reply(self, status, body, content_type="text/xml; charset=utf-8", length=None):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data) if length is None else length))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/mode/"):
            SERVICE.mode = self.path[6:]
            self.reply(200, "mode " + SERVICE.mode, "text/plain")
        elif self.path == "/log":
            with SERVICE.lock:
                self.reply(200, "".join(line + "\n" for line in SERVICE.log), "text/plain")
        else:
            self.reply(404, "<html><body>Not here.</body></html>", "text/html")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        request = self.rfile.read(length)
        if self.path != PATH:
            self.reply(404, "<html><body>Not here.</body></html>", "text/html")
            return
        try:
            root = ET.fromstring(request)
            body = [c for c in root if local(c.tag) == "Body"][0]
            call = list(body)[0]
            op = local(call.tag)
            args = {local(c.tag): (c.text or "") for c in call}
        except Exception as e:  # a request we cannot read is the client's fault
            self.reply(500, SERVICE.fault("Bad request: %s" % e))
            return
        with SERVICE.lock:
            SERVICE.log.append("\t".join([op] + ["%s=%s" % kv for kv in args.items()]))
        mode = SERVICE.mode
        if mode == "fault":
            self.reply(500, SERVICE.fault("The archive is closed for maintenance"))
            return
        if mode == "http500":
            self.reply(500, "<html><body>Internal Server Error</body></html>", "text/html")
            return
        if mode == "slow":
            time.sleep(5)
        if mode == "pause":
            time.sleep(0.5)
        try:
            result, style = SERVICE.answer(op, args)
        except (KeyError, ValueError) as e:
            self.reply(500, SERVICE.fault(str(e).strip("'\"")))
            return
        text = SERVICE.envelope(op, result, style)
        if mode == "truncated":
            self.reply(200, text[:len(text) // 2])
        elif mode == "cutoff":
            data = text.encode("utf-8")
            self.reply(200, data[:len(data) // 2], length=len(data))
            self.close_connection = True
        else:
            self.reply(200, text)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def watch_parent():
    """Ends the service when the test that started it has gone."""
    parent = os.getppid()

    def run():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(1)

    threading.Thread(target=run, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    watch_parent()
    server = Server(("127.0.0.1", 0), Handler)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
