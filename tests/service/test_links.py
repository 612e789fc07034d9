"""Shortening, listing, redirecting and counting, and what the service refuses."""

import json
import threading
import unittest
import urllib.parse

from service_support import InProcessService, ServiceProcess, post_form, raw_exchange, request


def form(url):
    return urllib.parse.urlencode({"url": url}).encode("ascii")


def api_create(port, url, connection=None):
    return request(port, "POST", "/api/links", body=json.dumps({"url": url}).encode("utf-8"),
                   headers={"Content-Type": "application/json"}, connection=connection)


class ShortenAndRedirect(unittest.TestCase):
    def setUp(self):
        self.service = InProcessService()
        self.port = self.service.port

    def tearDown(self):
        self.service.stop()

    def test_created_link_redirects_to_its_address_and_counts_each_visit(self):
        created = api_create(self.port, "https://example.com/docs?page=2#top")
        self.assertEqual(created.status, 201)
        link = json.loads(created.text)
        self.assertEqual(link["url"], "https://example.com/docs?page=2#top")
        self.assertEqual(link["short_url"], "http://127.0.0.1:%d/%s" % (self.port, link["code"]))
        self.assertEqual(link["visits"], 0)

        for expected_visits in (1, 2, 3):
            reply = request(self.port, "GET", "/" + link["code"])
            self.assertEqual(reply.status, 302)
            self.assertEqual(reply.header("Location"), "https://example.com/docs?page=2#top")
            counted = json.loads(request(self.port, "GET", "/api/links/" + link["code"]).text)
            self.assertEqual(counted["visits"], expected_visits)

        # A HEAD (link checkers, previews) answers the same but is no visit.
        self.assertEqual(request(self.port, "HEAD", "/" + link["code"]).status, 302)
        self.assertEqual(json.loads(request(self.port, "GET", "/api/links/" + link["code"]).text)["visits"], 3)

    def test_list_shows_the_newest_links_first_with_their_counts(self):
        codes = [json.loads(api_create(self.port, "http://example.com/%d" % i).text)["code"] for i in range(5)]
        request(self.port, "GET", "/" + codes[1])
        listed = json.loads(request(self.port, "GET", "/api/links?limit=3").text)["links"]
        self.assertEqual([entry["code"] for entry in listed], codes[::-1][:3])
        everything = json.loads(request(self.port, "GET", "/api/links").text)["links"]
        self.assertEqual({entry["code"]: entry["visits"] for entry in everything}[codes[1]], 1)
        self.assertEqual(request(self.port, "GET", "/api/links?limit=abc").status, 400)

    def test_form_shortens_and_returns_to_the_start_page_with_the_new_link(self):
        reply = post_form(self.port, "/shorten", form("https://例子.中国/新闻?标题=短网址"))
        self.assertEqual(reply.status, 303)
        location = reply.header("Location")
        self.assertRegex(location, r"^/\?created=[A-Za-z0-9]{6}$")
        code = location.split("=")[1]
        stored = json.loads(request(self.port, "GET", "/api/links/" + code).text)
        # Stored in pure ASCII so that it can go out as a Location header.
        self.assertEqual(stored["url"], "https://xn--fsqu00a.xn--fiqs8s/%E6%96%B0%E9%97%BB?"
                                        "%E6%A0%87%E9%A2%98=%E7%9F%AD%E7%BD%91%E5%9D%80")
        page = request(self.port, "GET", location)
        self.assertEqual(page.status, 200)
        self.assertIn('value="http://127.0.0.1:%d/%s"' % (self.port, code), page.text)
        self.assertIn("https://例子.中国/新闻?标题=短网址", page.text)  # shown as people write it

    def test_unknown_and_malformed_codes_give_the_not_found_page(self):
        for path in ("/abcdef", "/" + "x" * 40, "/a%20b", "/../etc/passwd", "/%FF%FE", "/a.b"):
            with self.subTest(path=path):
                reply = request(self.port, "GET", path)
                self.assertEqual(reply.status, 404)
                self.assertIn("找不到这个短链接", reply.text)
        # Bytes that are not UTF-8 in the request line itself.
        answer = raw_exchange(self.port, b"GET /\xff\xfe\x80 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        self.assertTrue(answer.startswith(b"HTTP/1.1 404 "), answer[:40])


class RefusedAddresses(unittest.TestCase):
    """Each refusal names the problem, for the form and for the API alike."""

    CASES = [
        ("javascript:alert(1)", "http:// 或 https://"),
        ("JaVaScRiPt:alert(document.cookie)", "http:// 或 https://"),
        ("  javascript:alert(1)", "http:// 或 https://"),
        ("data:text/html,<script>alert(1)</script>", "http:// 或 https://"),
        ("ftp://example.com/file", "http:// 或 https://"),
        ("example.com", "http:// 或 https://"),
        ("http:example.com", "http:// 或 https://"),
        ("", "请输入"),
        ("http://", "主机名"),
        ("http://user:secret@example.com/", "用户名或密码"),
        ("http://bank.example@evil.example/", "用户名或密码"),
        ("http://exa mple.com/", "空格或控制字符"),
        ("http://example.com/\r\nSet-Cookie: x=1", "空格或控制字符"),
        ("http://example.com:99999/", "端口"),
        ("http://-bad-.example/", "主机名"),
        ("https://example.com/" + "a" * 100 * 1024, "太长"),
    ]

    @classmethod
    def setUpClass(cls):
        cls.service = InProcessService()
        cls.port = cls.service.port

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()

    def test_form_and_api_refuse_with_a_clear_message_and_store_nothing(self):
        for address, message in self.CASES:
            with self.subTest(address=address[:60]):
                page = post_form(self.port, "/shorten", form(address))
                self.assertEqual(page.status, 400)
                self.assertIn(message, page.text)
                self.assertIn('<form method="post" action="/shorten"', page.text)  # the user can try again
                api = api_create(self.port, address)
                self.assertEqual(api.status, 400)
                self.assertIn(message, json.loads(api.text)["error"])
        self.assertEqual(self.service.store.count(), 0)


class HostileRequests(unittest.TestCase):
    """Malformed requests get a clear refusal, and the service keeps serving."""

    @classmethod
    def setUpClass(cls):
        cls.service = InProcessService()
        cls.port = cls.service.port

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()

    def tearDown(self):
        self.assertEqual(request(self.port, "GET", "/").status, 200)

    def test_malformed_form_bodies(self):
        cases = [
            (b"url=%E4%B8", 400, "UTF-8"),            # cut in the middle of a character
            (b"url=%FF%FEhttp://x.com/", 400, "UTF-8"),
            (b"url=http://x.com/\xff\xfe", 400, "UTF-8"),  # raw bytes that are not UTF-8
            (b"&".join(b"f%d=1" % i for i in range(100)), 400, "字段过多"),
            (b"", 400, "请输入"),
            (b"=&&=", 400, "请输入"),
            (b"url", 400, "请输入"),
            (b"url=%ZZ", 400, "http:// 或 https://"),
        ]
        for body, status, message in cases:
            with self.subTest(body=body[:40]):
                reply = post_form(self.port, "/shorten", body)
                self.assertEqual(reply.status, status)
                self.assertIn(message, reply.text)

    def test_bodies_of_the_wrong_kind_or_size(self):
        big = b"url=" + b"a" * (300 * 1024)
        cases = [
            ("too large", {"Content-Type": "application/x-www-form-urlencoded"}, big, 413, "过大"),
            ("multipart", {"Content-Type": "multipart/form-data; boundary=x"}, b"--x--", 415, "urlencoded"),
            ("json to the form", {"Content-Type": "application/json"}, b'{"url":"http://x/"}', 415, "urlencoded"),
        ]
        for name, headers, body, status, message in cases:
            with self.subTest(name):
                reply = request(self.port, "POST", "/shorten", body=body, headers=headers)
                self.assertEqual(reply.status, status)
                self.assertIn(message, reply.text)

    def test_broken_framing_of_the_request(self):
        head = b"POST /shorten HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        cases = [
            ("no length", head + b"\r\nurl=x", b" 411 "),
            ("negative length", head + b"Content-Length: -5\r\n\r\n", b" 400 "),
            ("length not a number", head + b"Content-Length: 1e3\r\n\r\n", b" 400 "),
            ("chunked", head + b"Transfer-Encoding: chunked\r\n\r\n5\r\nurl=x\r\n0\r\n\r\n", b" 411 "),
            ("body shorter than announced", head + b"Content-Length: 100\r\n\r\nurl=http", b" 400 "),
            ("garbage request line", b"HELLO\r\n\r\n", b" 400 "),
            ("request line of 70 KB", b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\n\r\n", b" 414 "),
            ("unknown method", b"BREW / HTTP/1.1\r\nHost: x\r\n\r\n", b" 501 "),
            ("delete", b"DELETE /abcdef HTTP/1.1\r\nHost: x\r\n\r\n", b" 405 "),
        ]
        for name, data, status in cases:
            with self.subTest(name):
                answer = raw_exchange(self.port, data, shut_write=True)
                self.assertIn(status, answer.split(b"\r\n", 1)[0])

    def test_malformed_json(self):
        cases = [
            (b"not json", "JSON"),
            (b"[1, 2]", "JSON 对象"),
            (b'{"url": 42}', "请输入"),
            (b'{"address": "http://x.com/"}', "请输入"),
            (b'{"url": "http://x.com/\xff"}', "UTF-8"),
            (b"[" * 100000 + b"]" * 100000, "JSON"),
        ]
        for body, message in cases:
            with self.subTest(body=body[:30]):
                reply = request(self.port, "POST", "/api/links", body=body,
                                headers={"Content-Type": "application/json"})
                self.assertEqual(reply.status, 400)
                self.assertIn(message, json.loads(reply.text)["error"])

    def test_a_forged_host_header_does_not_reach_the_page(self):
        reply = request(self.port, "GET", "/", headers={"Host": '"><script>alert(1)</script>'})
        self.assertEqual(reply.status, 200)
        self.assertNotIn("<script>alert", reply.text)


class ConcurrentClients(unittest.TestCase):
    def test_twenty_clients_creating_a_thousand_links_lose_none(self):
        service = ServiceProcess()
        self.addCleanup(service.cleanup)
        self.assertIsNotNone(service.port, service.process.stderr.read() if service.port is None else "")
        created = [[] for _ in range(20)]
        failures = []

        def client(index):
            import http.client
            connection = http.client.HTTPConnection("127.0.0.1", service.port, timeout=60)
            try:
                for n in range(50):
                    address = "https://example.com/client/%d/link/%d" % (index, n)
                    reply = api_create(service.port, address, connection=connection)
                    if reply.status != 201:
                        failures.append((index, n, reply.status))
                        continue
                    created[index].append((json.loads(reply.text)["code"], address))
            except Exception as error:  # reported below; a thread cannot fail the test itself
                failures.append((index, repr(error)))
            finally:
                connection.close()

        threads = [threading.Thread(target=client, args=(i,)) for i in range(20)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])
        links = dict(pair for per_client in created for pair in per_client)
        self.assertEqual(len(links), 1000)  # every answer carried its own code

        listed = json.loads(request(service.port, "GET", "/api/links?limit=200").text)["links"]
        self.assertEqual(len(listed), 200)
        code, address = next(iter(links.items()))
        self.assertEqual(request(service.port, "GET", "/" + code).header("Location"), address)
        status, _, _ = service.stop()
        self.assertEqual(status, 0)

        # After the stop, the database on disk holds exactly the thousand links.
        import sqlite3
        with sqlite3.connect(service.db) as db:
            stored = dict(db.execute("SELECT code, address FROM links").fetchall())
        self.assertEqual(stored, links)


if __name__ == "__main__":
    unittest.main()
