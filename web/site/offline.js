// Every page's service worker (sw.js, written by Workbox at build time): after one visit the site
// works without the network. A new build's worker waits while this page runs on the old files;
// the page then says so in one line, and its reload link lets the new worker take over and loads
// the page again, all of it new.
import { Workbox } from './workbox-window.js';

if ('serviceWorker' in navigator) {
    const worker = new Workbox('sw.js');
    worker.addEventListener('waiting', () => {
        if (document.getElementById('update')) {
            return;
        }
        const line = document.createElement('p');
        line.id = 'update';
        line.setAttribute('role', 'status');
        const reload = document.createElement('a');
        reload.href = location.href;
        reload.textContent = 'reload';
        reload.addEventListener('click', (event) => {
            event.preventDefault();
            worker.addEventListener('controlling', () => location.reload());
            worker.messageSkipWaiting();
        });
        line.append('A new version is ready: ', reload);
        document.querySelector('header').appendChild(line);
    });
    worker.register();
}
