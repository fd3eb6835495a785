def main():
    s = ''
    i = 0
    while i < 20000:
        s = s + str(i % 10)
        i = i + 1
    print(len(s))
    print(s[:12])


main()
