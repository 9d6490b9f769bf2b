// The web build's HTTP client (platform/services/http_web.cpp) through the page, against an
// HTTPS server on 127.0.0.1 (https_server.py): an answer and its exposed Date header, a
// ProtocolError that keeps its body, https only, the body limit announced and unannounced, a
// GET's redirect followed or refused when asked, and a form that follows no redirect and is
// sent only once.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import path from 'node:path';
import {baseUrl, launch, openPage, probe, started, until} from './page.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const port = Number(process.env.XQ_WEB_HTTPS_PORT || 18443);
const origin = `https://127.0.0.1:${port}`;

test('the web HTTP client keeps the desktop\'s rules', {timeout: 120000}, async (t) => {
  const server = spawn('python3', [path.join(here, 'https_server.py'), '--port', String(port)],
                       {stdio: ['pipe', 'pipe', 'inherit']});
  t.after(() => server.stdin.end());
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { if (String(d).includes('ready')) resolve(); });
    server.on('exit', () => reject(new Error('the HTTPS test server ended')));
  });
  const browser = await launch(['--ignore-certificate-errors']);
  t.after(() => browser.close());
  const page = await openPage(browser, 390, 844);
  await page.goto(baseUrl, {waitUntil: 'load'});
  await started(page);

  const ask = async (request) => {
    const {id} = await probe(page, 'http ' + request);
    return until(request, async () => {
      const r = await probe(page, 'http-result ' + id);
      return r.done ? r : null;
    });
  };
  const cases = [
    ['GET /text', {result: 'Success', status: 200, body: 'hello web'}],
    ['GET /missing', {result: 'ProtocolError', status: 404, body: 'not here'}],
    ['GET /big 1000', {result: 'ConnectionError', error: 'TooLarge', body: ''}],
    ['GET /big-unannounced 1000', {result: 'ConnectionError', error: 'TooLarge', body: ''}],
    ['GET /big 8000', {result: 'Success', status: 200}],
    ['GET /redirect', {result: 'Success', status: 200, body: 'hello web'}],
    ['GET /redirect - nofollow', {result: 'ConnectionError', error: 'Redirect'}],
    ['POST /form', {result: 'Success', status: 200, body: 'a=1&b=x%20y'}],
    ['POST /form-redirect', {result: 'ConnectionError', error: 'Redirect'}],
  ];
  for (const [request, expected] of cases) {
    const [method, where, ...rest] = request.split(' ');
    const r = await ask([method, origin + where, ...rest].join(' '));
    for (const [key, value] of Object.entries(expected)) {
      assert.equal(r[key], value, `${request}: ${key} (${JSON.stringify(r)})`);
    }
  }
  assert.ok((await ask(`GET ${origin}/text`)).date.length > 0, 'the exposed Date header is read');
  const plain = await ask(`GET http://127.0.0.1:${port}/text`);
  assert.equal(plain.error, 'BadUrl', 'plain http is refused before anything goes out');
  assert.equal((await ask(`GET ${origin}/posts`)).body, '1',
               'the form that met a redirect was not sent again');
  assert.deepEqual(page.errors.filter((e) => !/Failed to load resource/.test(e)), [],
                   'no console error but the browser\'s own lines for the refused answers');
});
