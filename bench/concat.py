def main():
    parts = []
    for i in range(1, 10001):
        w = 'k' + str(i % 100)
        if i % 3 == 0:
            w = w + '-'
        parts.append(w + ',')
    out = ''.join(parts)
    print(len(out))
    print(out[:20])


main()
